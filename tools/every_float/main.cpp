// Checks the number texts for every one of the 2^32 bit patterns of a float, on all cores:
// - FormatShortest then ParseDecimal gives the same float for every finite magnitude of 2^-10 or
//   more, and the three words read back as the values they stand for;
// - FormatShortest is the exact value rounded to ten decimals, trailing zeros removed;
// - FormatFixed with 1 and 2 decimals (",", "") and FormatDecimals with 1 and 2 are the exact
//   value rounded half to even, compared with ExactFixed, which shares no code with them.
// Usage: every_float [FIRST_PATTERN COUNT] (hexadecimal or decimal); without arguments, all.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conversion/numbers/number_text.h"
#include "tools/every_float/exact_decimal.h"

namespace {

// One past the last float bit pattern; the end of any requested range is clamped to it.
constexpr std::uint64_t kAllPatterns = std::uint64_t{1} << 32;
// Each worker claims 2^20 = 1,048,576 patterns at a time, so a full run is 4096 claims on the
// shared counter.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
// Caps only the printed reports across all threads; every mismatch is still counted.
constexpr int kMismatchesShown = 20;

// Each thread fills its own Counts, so the inner loop takes no lock; main merges them with Add
// after every thread has joined.
struct Counts {
    std::uint64_t checked = 0;
    std::uint64_t roundTrips = 0;  // finite patterns of magnitude 2^-10 or more
    std::uint64_t words = 0;       // infinities and NaNs
    std::uint64_t mismatches = 0;

    void Add(const Counts& other) {
        checked += other.checked;
        roundTrips += other.roundTrips;
        words += other.words;
        mismatches += other.mismatches;
    }
};

// Guards mismatchesShown and keeps one report per line on stderr when several threads report at
// once.
std::mutex reportMutex;
int mismatchesShown = 0;

void Report(std::uint32_t bits, const char* what, const std::string& got,
            const std::string& expected) {
    const std::lock_guard<std::mutex> lock(reportMutex);
    if (mismatchesShown++ < kMismatchesShown) {
        std::fprintf(stderr, "MISMATCH 0x%08x (%a) %s: got \"%s\", expected \"%s\"\n", bits,
                     static_cast<double>(std::bit_cast<float>(bits)), what, got.c_str(),
                     expected.c_str());
    }
}

// The expected text for FormatFixed, called with "," and "", is ExactFixed's text with each '.'
// turned into ','.
std::string WithComma(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Expects a text with a decimal point: "1.5000000000" becomes "1.5", and "2.0000000000" becomes
// "2." and then "2".
std::string TrimmedShortest(std::string text) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Compares bits, so +0 and -0 count as different, and a NaN equals a NaN only with the same bits.
bool SameFloat(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void Expect(Counts& counts, std::uint32_t bits, const char* what, const std::string& got,
            const std::string& expected) {
    if (got != expected) {
        ++counts.mismatches;
        Report(bits, what, got, expected);
    }
}

// 2^24 patterns have an all-ones exponent: 2 infinities and 16,777,214 NaNs, all of which must
// format as their word.
void CheckWord(Counts& counts, std::uint32_t bits, float value) {
    ++counts.words;
    const char* word = std::isnan(value) ? "NaN" : (value > 0 ? "+Infinity" : "-Infinity");
    const double wide = static_cast<double>(value);
    Expect(counts, bits, "FormatShortest", FormatShortest(value), word);
    Expect(counts, bits, "FormatFixed 1", FormatFixed(wide, 1, ",", ""), word);
    Expect(counts, bits, "FormatFixed 2", FormatFixed(wide, 2, ",", ""), word);
    Expect(counts, bits, "FormatDecimals 1", FormatDecimals(value, 1), word);
    Expect(counts, bits, "FormatDecimals 2", FormatDecimals(value, 2), word);
    const float back = ParseDecimal(word);
    // The text "NaN" carries no sign or payload, so any NaN read back passes.
    const bool same = std::isnan(value) ? std::isnan(back) : SameFloat(back, value);
    if (!same) {
        ++counts.mismatches;
        Report(bits, "word read back", std::to_string(back), word);
    }
}

void CheckFinite(Counts& counts, std::uint32_t bits, float value) {
    const double wide = static_cast<double>(value);
    const std::string one = ExactFixed(value, 1);
    const std::string two = ExactFixed(value, 2);
    Expect(counts, bits, "FormatFixed 1", FormatFixed(wide, 1, ",", ""), WithComma(one));
    Expect(counts, bits, "FormatFixed 2", FormatFixed(wide, 2, ",", ""), WithComma(two));
    Expect(counts, bits, "FormatDecimals 1", FormatDecimals(value, 1), one);
    Expect(counts, bits, "FormatDecimals 2", FormatDecimals(value, 2), two);
    const std::string shortest = FormatShortest(value);
    Expect(counts, bits, "FormatShortest", shortest, TrimmedShortest(ExactFixed(value, 10)));
    // Below 2^-10 neighbouring floats lie 2^-34 (about 5.8e-11) apart, less than the 1e-10 step of
    // ten decimals, so two of them can share a text; from 2^-10 up the gap is at least 2^-33
    // (about 1.16e-10).
    if (std::fabs(value) >= 0x1p-10f) {
        ++counts.roundTrips;
        const float back = ParseDecimal(shortest);
        if (!SameFloat(back, value)) {
            ++counts.mismatches;
            char text[32];
            std::snprintf(text, sizeof text, "%a", static_cast<double>(back));
            Report(bits, "shortest read back", text, shortest);
        }
    }
}

void CheckRange(std::atomic<std::uint64_t>& next, std::uint64_t end, Counts& counts) {
    for (;;) {
        // A worker stops after its first claim at or past end; the counter is 64-bit, so claims
        // made past 2^32 never wrap back into the range.
        const std::uint64_t first = next.fetch_add(kChunk);
        if (first >= end) {
            return;
        }
        // Clamps the final chunk, which may be shorter than kChunk.
        const std::uint64_t last = std::min(first + kChunk, end);
        for (std::uint64_t pattern = first; pattern < last; ++pattern) {
            // The pattern is always below 2^32, so this cast loses nothing.
            const auto bits = static_cast<std::uint32_t>(pattern);
            const float value = std::bit_cast<float>(bits);
            if (std::isfinite(value)) {
                CheckFinite(counts, bits, value);
            } else {
                CheckWord(counts, bits, value);
            }
            ++counts.checked;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 0;
    std::uint64_t count = kAllPatterns;
    if (argc == 3) {
        // Base 0 takes "0x" prefixed hexadecimal, a leading 0 as octal, and decimal otherwise.
        first = std::strtoull(argv[1], nullptr, 0);
        count = std::strtoull(argv[2], nullptr, 0);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [FIRST_PATTERN COUNT]\n", argv[0]);
        return 2;
    }
    // Example: first 0xFFF00000 with count 2^21 is clamped to end at 2^32.
    const std::uint64_t end = std::min(first + count, kAllPatterns);
    // hardware_concurrency may report 0, so at least one thread runs.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();

    std::atomic<std::uint64_t> next{first};
    std::vector<Counts> perThread(threads);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        // perThread is sized before any thread starts and is never resized, so each reference
        // stays valid until join.
        workers.emplace_back(CheckRange, std::ref(next), end, std::ref(perThread[i]));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    Counts total;
    for (const Counts& counts : perThread) {
        total.Add(counts);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("patterns checked: %llu (from 0x%08llx), on %u threads\n",
                static_cast<unsigned long long>(total.checked),
                static_cast<unsigned long long>(first), threads);
    std::printf("shortest-text round trips (finite, magnitude >= 2^-10): %llu\n",
                static_cast<unsigned long long>(total.roundTrips));
    std::printf("infinities and NaNs: %llu\n", static_cast<unsigned long long>(total.words));
    std::printf("mismatches: %llu\n", static_cast<unsigned long long>(total.mismatches));
    std::printf("time: %.1f s\n", took.count());
    // Exit code 0 means no mismatches, 1 means at least one, and 2 means wrong arguments.
    return total.mismatches == 0 ? 0 : 1;
}
