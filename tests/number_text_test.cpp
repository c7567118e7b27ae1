/*
 * Table-driven tests for FormatFixed, FormatDecimals, FormatShortest, ParseDecimal and ReplaceAll.
 * Each table is a function that builds its rows, and a matching Check function runs the function
 * under test on every row under a SCOPED_TRACE that names the inputs. Each TEST runs one table,
 * and CheckAllTables runs all of them again while a German locale is active, so any result that
 * hangs on the C locale's decimal point would show up there. A round-trip test steps through float
 * bit patterns, writes each value with FormatShortest, reads it back with ParseDecimal and demands
 * the same bits.
 */
#include "conversion/numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "german_locale.h"
#include "printable.h"

namespace {

using namespace std::string_view_literals;

// Serves as an expected value and as the direction that makes Up step toward larger floats.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A value "entered as shown and stored as 32-bit", widened for FormatFixed.
double Stored(double entered) {
    // The cast to float rounds to the nearest float, and widening back is exact, so the row holds
    // exactly the float a field would store. For example, Stored(2.675) lies just below 2.675,
    // which is why its rows expect "2,67".
    return static_cast<double>(static_cast<float>(entered));
}

// Up and Down return the adjacent float one ulp away, giving the boundary pairs that sit on either
// side of a rounding tie.
float Up(float value) {
    return std::nextafter(value, kInf);
}
float Down(float value) {
    return std::nextafter(value, -kInf);
}

// Bitwise equality, so that -0 differs from +0; any two NaNs count as equal.
::testing::AssertionResult SameFloat(float actual, float expected) {
    // NaN is checked first because NaN never compares equal and two NaNs may differ in sign or
    // payload; the -kNaN rows rely on any NaN being accepted.
    if (std::isnan(actual) && std::isnan(expected)) {
        return ::testing::AssertionSuccess();
    }
    // Comparing the 32-bit patterns tells -0.0f from 0.0f, which == would treat as equal; the
    // sign-of-zero and underflow rows depend on this.
    if (std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected)) {
        return ::testing::AssertionSuccess();
    }
    // Hexfloat prints the exact binary value, so two neighbouring floats one ulp apart are told
    // apart in the message.
    return ::testing::AssertionFailure()
           << "got " << std::hexfloat << actual << ", expected " << expected;
}

// The decimals field may be negative or huge to test the clamp. Point and separator are inserted
// as given and may be several bytes long; an empty separator means no grouping, and an empty point
// is left out, as the {1.5, 1, "", ""} row giving "15" shows.
struct FixedCase {
    double value;
    int decimals;
    std::string_view decimalPoint;
    std::string_view separator;
    std::string expected;
};

// Same as FixedCase but for FormatDecimals, which takes a float and fixes the point to "." with no
// grouping.
struct DecimalsCase {
    float value;
    int decimals;
    std::string expected;
};

struct ShortestCase {
    float value;
    std::string_view expected;
};

// The text is a string_view so that an embedded NUL, as in "NaN\0"sv, counts as part of the text;
// the expected value is compared bitwise through SameFloat.
struct ParseCase {
    std::string_view text;
    float expected;
};

struct ReplaceCase {
    std::string_view text;
    std::string_view find;
    std::string_view replacement;
    std::string_view expected;
};

std::vector<FixedCase> FixedFieldValueRows() {
    return {
        {Stored(1), 1, ",", "", "1,0"},
        {Stored(87), 1, ",", "", "87,0"},
        {Stored(1.15), 1, ",", "", "1,1"},
        {Stored(0.1), 2, ",", "", "0,10"},
        {Stored(2.675), 2, ",", "", "2,67"},
        {Stored(0.045), 2, ",", "", "0,05"},
        {Stored(1.005), 2, ",", "", "1,00"},
        {Stored(1.0 / 87.0), 2, ",", "", "0,01"},
        {Stored(1234567), 2, ",", "", "1234567,00"},
        {Stored(123456789), 2, ",", "", "123456792,00"},
        {Stored(0.0), 2, ",", "", "0,00"},
        {Stored(-0.0), 2, ",", "", "0,00"},
        {Stored(-5), 2, ",", "", "-5,00"},
        {Stored(-0.001), 2, ",", "", "-0,00"},
        {Stored(1234567), 2, ",", ".", "1.234.567,00"},
        {Stored(-1234.5), 1, ",", ".", "-1.234,5"},
        {Stored(2.4), 0, ",", "", "2"},
        {Stored(1.5), 1, "", "", "15"},
    };
}

// For non-finite values only the sign matters: decimals (even -7 or 1000), point and separator are
// ignored, and NaN is written without a sign whatever its sign bit.
std::vector<FixedCase> FixedNonFiniteRows() {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {inf, 2, ",", "", "+Infinity"},
        {-inf, 2, ",", "", "-Infinity"},
        {nan, 2, ",", "", "NaN"},
        {-nan, 2, ",", "", "NaN"},
        {inf, -7, "dp", ".", "+Infinity"},
        {-inf, 1000, "", "'", "-Infinity"},
        {nan, 0, "", "", "NaN"},
        {Stored(1.0f / 0.0f), 1, ",", "", "+Infinity"},
        {std::sqrt(-1.0), 2, ",", "", "NaN"},
    };
}

// The separator goes between groups of three integer digits counted from the right and never into
// the decimals; the minus sign stays ahead of the first group. 999.999 rounds to 1000 before
// grouping, so the carry creates a new group.
std::vector<FixedCase> FixedGroupingRows() {
    return {
        {1, 0, ",", ".", "1"},
        {12, 0, ",", ".", "12"},
        {123, 0, ",", ".", "123"},
        {1234, 0, ",", ".", "1.234"},
        {12345, 0, ",", ".", "12.345"},
        {123456, 0, ",", ".", "123.456"},
        {1234567, 0, ",", ".", "1.234.567"},
        {-1, 1, ",", ".", "-1,0"},
        {-12, 1, ",", ".", "-12,0"},
        {-123, 1, ",", ".", "-123,0"},
        {-1234, 1, ",", ".", "-1.234,0"},
        {-12345, 1, ",", ".", "-12.345,0"},
        {-123456, 1, ",", ".", "-123.456,0"},
        {-1234567, 1, ",", ".", "-1.234.567,0"},
        {0.5, 2, ",", ".", "0,50"},
        {-0.5, 2, ",", ".", "-0,50"},
        {999.999, 2, ",", ".", "1.000,00"},
        {1234567, 2, "<point>", "ab", "1ab234ab567<point>00"},
        {1234567.25, 2, "\xc2\xb7", "\xe2\x80\xaf",
         "1\xe2\x80\xaf"
         "234\xe2\x80\xaf"
         "567\xc2\xb7"
         "25"},
        {1e15, 0, ".", ",", "1,000,000,000,000,000"},
    };
}

// Exact halfway values round to the even neighbour.
std::vector<FixedCase> FixedTiesToEvenRows() {
    // Each value here is exact in binary (0.125 = 1/8, 22.25 = 89/4), so it is a true tie. -0.5
    // with no decimals keeps its sign as "-0".
    return {
        {0.125, 2, ".", "", "0.12"},   {0.375, 2, ".", "", "0.38"},
        {22.25, 1, ".", "", "22.2"},   {22.75, 1, ".", "", "22.8"},
        {1.125, 2, ".", "", "1.12"},   {10.375, 2, ".", "", "10.38"},
        {-0.125, 2, ".", "", "-0.12"}, {-10.375, 2, ".", "", "-10.38"},
        {0.5, 0, ".", "", "0"},        {1.5, 0, ".", "", "2"},
        {2.5, 0, ".", "", "2"},        {-0.5, 0, ".", "", "-0"},
    };
}

// Pairs just below and just above a half of the second decimal.
std::vector<FixedCase> FixedRoundingBoundaryRows() {
    // For exact double ties, nextafter picks the neighbouring double on each side. For
    // float-stored values, Up and Down give the next float. Stored(0.995) gives "1.00" because its
    // float lies above the half, while Stored(9.995) gives "9.99" because it lies below.
    return {
        {std::nextafter(0.125, 0.0), 2, ".", "", "0.12"},
        {std::nextafter(0.125, 1.0), 2, ".", "", "0.13"},
        {std::nextafter(0.375, 0.0), 2, ".", "", "0.37"},
        {std::nextafter(0.375, 1.0), 2, ".", "", "0.38"},
        {Stored(2.675), 2, ".", "", "2.67"},
        {static_cast<double>(Up(2.675f)), 2, ".", "", "2.68"},
        {Stored(1.005), 2, ".", "", "1.00"},
        {static_cast<double>(Up(1.005f)), 2, ".", "", "1.01"},
        {static_cast<double>(Down(0.995f)), 2, ".", "", "0.99"},
        {Stored(0.995), 2, ".", "", "1.00"},
        {Stored(9.995), 2, ".", "", "9.99"},
        {static_cast<double>(Up(9.995f)), 2, ".", "", "10.00"},
        {Stored(0.005), 2, ".", "", "0.00"},
        {static_cast<double>(Up(0.005f)), 2, ".", "", "0.01"},
        {Stored(-0.005), 2, ".", "", "-0.00"},
        {static_cast<double>(Down(-0.005f)), 2, ".", "", "-0.01"},
        {static_cast<double>(Down(0.045f)), 2, ".", "", "0.04"},
        {Stored(0.045), 2, ".", "", "0.05"},
    };
}

// Any negative decimals, INT_MIN included, act as 0, and anything above 512, INT_MAX included,
// acts as 512; 511 is kept. The decimal expansion of 2^-149 ends at the 149th decimal, so at 512
// decimals it is written exactly, followed by 363 zeros.
std::vector<FixedCase> FixedClampRows() {
    return {
        {2.4, -5, ",", "", "2"},
        {2.4, -1, ",", "", "2"},
        {2.4, std::numeric_limits<int>::min(), ",", "", "2"},
        {1, 1000, ",", "", "1," + std::string(512, '0')},
        {1, 512, ",", "", "1," + std::string(512, '0')},
        {1, std::numeric_limits<int>::max(), ".", "", "1." + std::string(512, '0')},
        {1, 511, ".", "", "1." + std::string(511, '0')},
        {-0.0, 1000, ".", "", "0." + std::string(512, '0')},
        {static_cast<double>(0x1p-149f), 1000, ".", "",
         "0." + std::string(44, '0') +
             "140129846432481707092372958328991613128026194187651577175706828388979108268586060"
             "148663818836212158203125" +
             std::string(512 - 149, '0')},
    };
}

// The trace prints the value in hexfloat along with both strings, so a failing row can be found
// even when its point or separator is not plain ASCII.
void CheckFixedRows(const std::vector<FixedCase>& rows) {
    for (const FixedCase& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << row.value << " decimals " << row.decimals << " point "
                     << Printable(row.decimalPoint) << " separator " << Printable(row.separator));
        EXPECT_EQ(FormatFixed(row.value, row.decimals, row.decimalPoint, row.separator),
                  row.expected);
    }
}

std::vector<DecimalsCase> DecimalsRows() {
    return {
        // The ratio's default and a size, as the settings file and the log write them.
        {87.0f, 1, "87.0"},
        {1.0f, 1, "1.0"},
        {0.1f, 2, "0.10"},
        {2.675f, 2, "2.67"},
        {1234567.0f, 2, "1234567.00"},
        {-0.0f, 1, "0.0"},
        // Ties to even, as in FormatFixed.
        {0.125f, 2, "0.12"},
        {0.375f, 2, "0.38"},
        {22.25f, 1, "22.2"},
        {10.375f, 2, "10.38"},
        // Signs, non-finite values and the decimals clamp; -1 selects the shortest form.
        {-0.001f, 2, "-0.00"},
        {kInf, 2, "+Infinity"},
        {-kInf, 2, "-Infinity"},
        {kNaN, 2, "NaN"},
        {0.1f, -1, "0.1000000015"},
        {2.5f, -2, "2"},
        {3.5f, -5, "4"},
        {1.0f, 1000, "1." + std::string(512, '0')},
        {FLT_MAX, 0, "340282346638528859811704183484516925440"},
    };
}

void CheckDecimalsRows(const std::vector<DecimalsCase>& rows) {
    for (const DecimalsCase& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << row.value << " decimals " << row.decimals);
        EXPECT_EQ(FormatDecimals(row.value, row.decimals), row.expected);
    }
}

// The rows show the shortest form rounding the float's exact value to at most ten decimals, ties
// to even, and dropping trailing zeros and a bare point. 0.1f is exactly 0.100000001490116...,
// which rounds to "0.1000000015". A tiny negative value keeps "-0", but -0.0f gives "0".
std::vector<ShortestCase> ShortestRows() {
    return {
        // Whole numbers without a point, halves with one decimal.
        {1.0f, "1"},
        {87.0f, "87"},
        {0.5f, "0.5"},
        {87.5f, "87.5"},
        {100.0f, "100"},
        {160.0f, "160"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1000000015"},
        {1.1f, "1.1000000238"},
        {0.00001f, "0.00001"},
        {1.0f / 87.0f, "0.0114942528"},
        {123456.789f, "123456.7890625"},
        {0.00000000001f, "0"},
        {-0.00000000001f, "-0"},
        {kInf, "+Infinity"},
        {-kInf, "-Infinity"},
        {kNaN, "NaN"},
        {-kNaN, "NaN"},
        // Ties to even at the tenth decimal: 2^-11 = 0.00048828125, 3 * 2^-11 = 0.00146484375.
        {0x1p-11f, "0.0004882812"},
        {0x3p-11f, "0.0014648438"},
        {-0x1p-11f, "-0.0004882812"},
        // Just below and above the smallest value written as non-zero, 0.00000000005.
        {Down(5e-11f), "0"},
        {Up(5e-11f), "0.0000000001"},
        // Large values keep their integer zeros and are written exactly.
        {1e10f, "10000000000"},
        {FLT_MAX, "340282346638528859811704183484516925440"},
        {-FLT_MAX, "-340282346638528859811704183484516925440"},
        {0x1p-10f, "0.0009765625"},
    };
}

void CheckShortestRows(const std::vector<ShortestCase>& rows) {
    for (const ShortestCase& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << row.value);
        EXPECT_EQ(FormatShortest(row.value), row.expected);
    }
}

// ParseDecimal reads the longest number at the start, with "." as the only decimal point, so "1,5"
// gives 1. Text with no number gives +0, overflow gives a signed infinity and underflow gives
// zero.
std::vector<ParseCase> ParseOneOfEachKindRows() {
    return {
        {"", 0.0f},          {"abc", 0.0f},       {"12abc", 12.0f},    {"1,5", 1.0f},
        {" 7", 7.0f},        {"-2.5", -2.5f},     {"+3", 3.0f},        {".5", 0.5f},
        {"5.", 5.0f},        {"1.5.3", 1.5f},     {"1.234.5", 1.234f}, {"1e3", 1000.0f},
        {"0.1", 0.1f},       {"1e39", kInf},      {"-1e39", -kInf},    {"1e-50", 0.0f},
        {"+infinity", kInf}, {"+INFINITY", kInf}, {"nan", kNaN},       {"-", 0.0f},
        {".", 0.0f},         {"+-1", 0.0f},
    };
}

// Only the exact whole text with its sign, in any case, is a word. When a word does not match, the
// text is read as an ordinary number, so the embedded NUL in "NaN\0"sv makes it read as 0.
std::vector<ParseCase> ParseWordRows() {
    return {
        {"+Infinity", kInf},
        {"+iNfInItY", kInf},
        {"-Infinity", -kInf},
        {"-infinity", -kInf},
        {"-INFINITY", -kInf},
        {"NaN", kNaN},
        {"NAN", kNaN},
        {"nAn", kNaN},
        // Not the whole text, or another form: read as an ordinary number, and none is at the
        // start.
        {" NaN", 0.0f},
        {"NaN ", 0.0f},
        {"+Infinity ", 0.0f},
        {" +Infinity", 0.0f},
        {"Infinity", 0.0f},
        {"inf", 0.0f},
        {"-nan", 0.0f},
        {"NaN\0"sv, 0.0f},
        {"+Inf", 0.0f},
        {"+Infinityy", 0.0f},
    };
}

// Before the number, only the six ASCII white-space characters are skipped. After them comes at
// most one sign, which must be followed directly by a digit or by a point and a digit. The
// literals are split because a \x escape consumes every hex digit that follows, so "\xa01" would
// be a single character.
std::vector<ParseCase> ParseStartsWithJunkRows() {
    return {
        {",5", 0.0f},
        {"x1", 0.0f},
        {"e5", 0.0f},
        {"--1", 0.0f},
        {"-+1", 0.0f},
        {"+ 1", 0.0f},
        {". 5", 0.0f},
        {"\0"
         "12"sv,
         0.0f},
        {"\xc2\xa0"
         "1",
         0.0f},  // No-break space in UTF-8 is not white space.
        {"\x85"
         "1",
         0.0f},  // Neither is a lone NEL byte.
        {"\xa0"
         "1",
         0.0f},                  // Nor Latin-1's no-break space.
        {"\xef\xbc\x91", 0.0f},  // A fullwidth "1" is not a digit.
        {"\xd9\xa1", 0.0f},      // An Arabic-Indic "1" neither.
        {"\t\n\v\f\r 7", 7.0f},  // The six white-space characters are skipped.
        {"   -2.5", -2.5f},
        {" \t+.25", 0.25f},
        {"\x1c"
         "1",
         0.0f},  // Other control characters are not white space.
    };
}

// Reading stops at the first character that cannot continue the number. An 'e' or 'E' counts only
// when followed by an optional sign and at least one digit, so "1e+" and "1e 3" both give 1.
// "0x1A" stops after the "0", and a NUL ends the number.
std::vector<ParseCase> ParseEndsWithJunkRows() {
    return {
        {"12abc", 12.0f},
        {"7 8", 7.0f},
        {"2.5,7", 2.5f},
        {"0x1A", 0.0f},
        {"12\0"
         "34"sv,
         12.0f},
        {"1.5\0"
         "9"sv,
         1.5f},
        {"12\xc2\xb2", 12.0f},
        {"3\xef\xbc\x91", 3.0f},
        {"12e", 12.0f},
        {"12E", 12.0f},
        {"1e+", 1.0f},
        {"1e-", 1.0f},
        {"2.5e", 2.5f},
        {"2.5ex", 2.5f},
        {"1e+x", 1.0f},
        {"1E3x", 1000.0f},
        {"1e3.5", 1000.0f},
        {"1e3e4", 1000.0f},
        {"1e 3", 1.0f},
        {"1e--3", 1.0f},
    };
}

// Either case of the exponent mark is accepted, and leading zeros in the exponent do not change
// the value.
std::vector<ParseCase> ParseExponentRows() {
    return {
        {"1E3", 1000.0f},
        {"1e+3", 1000.0f},
        {"2.5e-1", 0.25f},
        {".5e1", 5.0f},
        {"5.e1", 50.0f},
        {"1e0", 1.0f},
        {"1e-0", 1.0f},
        {"-1.5E+2", -150.0f},
        {"0.001e3", 1.0f},
        {"1000e-3", 1.0f},
        {"1e00000000000000000003", 1000.0f},
    };
}

// Long texts for the string_view rows live as long as the program.
const std::string& OneWith400Zeros() {
    // A function-local static is built once on first use, so the string_view in a ParseCase never
    // points into a freed string.
    static const std::string text = "1" + std::string(400, '0');
    return text;
}

// The text is 1e-400 in value, although its digits alone would overflow a float; the test expects
// the exponent to be applied before the result is judged, giving 0.
const std::string& OneWith400ZerosTimes1eMinus800() {
    static const std::string text = OneWith400Zeros() + "e-800";
    return text;
}

// Exponents far beyond the range of int still give infinity rather than wrapping. 0.0000001e400 is
// 1e393, and DBL_MAX is finite as a double but infinite once rounded to float.
std::vector<ParseCase> ParseOverflowRows() {
    return {
        {"1e39", kInf},
        {"-1e39", -kInf},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e99999999999999999999", kInf},
        {"-1e99999999999999999999", -kInf},
        {"0.0000001e400", kInf},
        {OneWith400Zeros(), kInf},
        // FLT_MAX is finite; FLT_MAX + half an ulp = 2^128 - 2^103 is the tie and rounds to
        // infinity, because FLT_MAX's significand is odd.
        {"3.4028235e38", FLT_MAX},
        {"3.4028236e38", kInf},
        {"-3.4028235e38", -FLT_MAX},
        {"-3.4028236e38", -kInf},
        {"340282346638528859811704183484516925440", FLT_MAX},
        // Read to the nearest double first, then rounded to float: one below the tie is the tie
        // as a double, and so rounds to infinity too; the double just below the tie gives FLT_MAX.
        {"340282356779733661637539395458142568447", kInf},
        {"340282356779733623858607532500980858880", FLT_MAX},
        {"340282356779733661637539395458142568448", kInf},
        {"1.7976931348623157e308", kInf},
    };
}

// Underflow keeps the sign, so a negative text gives -0. A zero significand with a huge exponent
// stays zero rather than becoming infinity or NaN.
std::vector<ParseCase> ParseUnderflowRows() {
    return {
        {"1e-50", 0.0f},
        {"-1e-50", -0.0f},
        {"1e-400", 0.0f},
        {"-1e-400", -0.0f},
        {"1e-99999999999999999999", 0.0f},
        {"-1e-99999999999999999999", -0.0f},
        {"1000e-400", 0.0f},
        {"100000e-310", 0.0f},
        {OneWith400ZerosTimes1eMinus800(), 0.0f},
        {"0e99999999999999999999", 0.0f},
        {"-0e99999999999999999999", -0.0f},
        // Subnormal floats: 2^-149 is the smallest, half of it (about 7.006e-46) the boundary.
        {"1e-45", 0x1p-149f},
        {"1.4e-45", 0x1p-149f},
        {"-1e-45", -0x1p-149f},
        {"7e-46", 0.0f},
        {"7.1e-46", 0x1p-149f},
        {"1e-40", 0x1.16c2p-133f},
        {"1.17549435e-38", FLT_MIN},
    };
}

// A sign with no number after it, as in "-" or "-x", gives +0, while "-000" and "-.0" read a
// number and give -0.
std::vector<ParseCase> ParseSignOfZeroRows() {
    return {
        {"0", 0.0f},    {"-0", -0.0f},      {"+0", 0.0f},    {"-0.0e5", -0.0f},
        {"-.0", -0.0f}, {"-0.", -0.0f},     {"-", 0.0f},     {"-x", 0.0f},
        {"", 0.0f},     {"-1e-400", -0.0f}, {"-000", -0.0f},
    };
}

void CheckParseRows(const std::vector<ParseCase>& rows) {
    for (const ParseCase& row : rows) {
        SCOPED_TRACE(Printable(row.text));
        EXPECT_TRUE(SameFloat(ParseDecimal(row.text), row.expected));
    }
}

// The scan runs left to right and never matches across an earlier replacement. "abc" with b to bb
// gives "abbc" and does not loop, "aaa" with aa to b gives "ba", an empty find leaves the text
// unchanged, and matching is case-sensitive ("AbAa").
std::vector<ReplaceCase> ReplaceRows() {
    return {
        {"1,5", ",", ".", "1.5"},
        {"1,,5", ",", ".", "1..5"},
        {"12", ",", ".", "12"},
        {"1,5", "", ".", "1,5"},
        {"", "", "x", ""},
        {"", ",", ".", ""},
        {"aaa", "aa", "b", "ba"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "b", "bb", "abbc"},
        {"abab", "ab", "", ""},
        {"AbAa", "a", "x", "AbAx"},
        {"1.234,5", ".", ",", "1,234,5"},
        {"1\t2.5\t3.0", ".", ",", "1\t2,5\t3,0"},
        {"a\0b\0"sv, "\0"sv, "-", "a-b-"},
        {"ab", "abc", "x", "ab"},
    };
}

void CheckReplaceRows(const std::vector<ReplaceCase>& rows) {
    for (const ReplaceCase& row : rows) {
        SCOPED_TRACE(::testing::Message() << Printable(row.text) << " find " << Printable(row.find)
                                          << " replacement " << Printable(row.replacement));
        EXPECT_EQ(ReplaceAll(row.text, row.find, row.replacement), row.expected);
    }
}

// Every table, so the locale test runs exactly the rows of the other tests.
void CheckAllTables() {
    // A new table must be listed here as well as in its own TEST, or the German-locale test will
    // not run it.
    CheckFixedRows(FixedFieldValueRows());
    CheckFixedRows(FixedNonFiniteRows());
    CheckFixedRows(FixedGroupingRows());
    CheckFixedRows(FixedTiesToEvenRows());
    CheckFixedRows(FixedRoundingBoundaryRows());
    CheckFixedRows(FixedClampRows());
    CheckDecimalsRows(DecimalsRows());
    CheckShortestRows(ShortestRows());
    CheckParseRows(ParseOneOfEachKindRows());
    CheckParseRows(ParseWordRows());
    CheckParseRows(ParseStartsWithJunkRows());
    CheckParseRows(ParseEndsWithJunkRows());
    CheckParseRows(ParseExponentRows());
    CheckParseRows(ParseOverflowRows());
    CheckParseRows(ParseUnderflowRows());
    CheckParseRows(ParseSignOfZeroRows());
    CheckReplaceRows(ReplaceRows());
}

TEST(FormatFixedTest, ValuesAsTheFieldsShowThem) {
    CheckFixedRows(FixedFieldValueRows());
}
TEST(FormatFixedTest, NonFiniteWordsIgnoreOtherArguments) {
    CheckFixedRows(FixedNonFiniteRows());
}
TEST(FormatFixedTest, GroupsIntegerDigitsOnly) {
    CheckFixedRows(FixedGroupingRows());
}
TEST(FormatFixedTest, TiesRoundToEven) {
    CheckFixedRows(FixedTiesToEvenRows());
}
TEST(FormatFixedTest, RoundingBoundaryPairs) {
    CheckFixedRows(FixedRoundingBoundaryRows());
}
TEST(FormatFixedTest, DecimalsClampedTo0Through512) {
    CheckFixedRows(FixedClampRows());
}

// DBL_MAX is about 1.8e308, so it has 309 integer digits, and 1000 decimals clamps to 512. Since
// 309 = 3 × 103, there are 103 full groups and 102 separators, and the first group is "179".
TEST(FormatFixedTest, LargestMagnitudesFitWith512Decimals) {
    // 309 integer digits, the point and 512 decimals: the longest text there is.
    EXPECT_EQ(FormatFixed(DBL_MAX, 1000, ".", "").size(), 309u + 1u + 512u);
    EXPECT_EQ(FormatFixed(-DBL_MAX, 512, ".", "").size(), 1u + 309u + 1u + 512u);
    const std::string grouped = FormatFixed(-DBL_MAX, 512, "<>", "''");
    EXPECT_EQ(grouped.size(), 1u + 309u + 2u * 102u + 2u + 512u);
    EXPECT_EQ(grouped.substr(0, 8), "-179''76");
}

TEST(FormatDecimalsTest, ExamplesTiesAndClamp) {
    CheckDecimalsRows(DecimalsRows());
}
TEST(FormatShortestTest, ExamplesTiesAndBoundaries) {
    CheckShortestRows(ShortestRows());
}

TEST(ParseDecimalTest, OneOfEachKind) {
    CheckParseRows(ParseOneOfEachKindRows());
}
TEST(ParseDecimalTest, NonFiniteWordsAreTheWholeTextAnyCase) {
    CheckParseRows(ParseWordRows());
}
TEST(ParseDecimalTest, StartsWithJunk) {
    CheckParseRows(ParseStartsWithJunkRows());
}
TEST(ParseDecimalTest, EndsWithJunk) {
    CheckParseRows(ParseEndsWithJunkRows());
}
TEST(ParseDecimalTest, Exponents) {
    CheckParseRows(ParseExponentRows());
}
TEST(ParseDecimalTest, Overflow) {
    CheckParseRows(ParseOverflowRows());
}
TEST(ParseDecimalTest, Underflow) {
    CheckParseRows(ParseUnderflowRows());
}
TEST(ParseDecimalTest, SignOfZero) {
    CheckParseRows(ParseSignOfZeroRows());
    EXPECT_TRUE(std::signbit(ParseDecimal("-0")));
    EXPECT_TRUE(std::signbit(ParseDecimal("-1e-400")));
    EXPECT_FALSE(std::signbit(ParseDecimal("1e-400")));
    EXPECT_FALSE(std::signbit(ParseDecimal("-")));
}

// Bit 22 is the quiet bit of an IEEE 754 single, so a set bit shows the parsed NaN is quiet, not
// signalling.
TEST(ParseDecimalTest, NaNIsQuiet) {
    const float nan = ParseDecimal("NaN");
    ASSERT_TRUE(std::isnan(nan));
    EXPECT_NE(std::bit_cast<std::uint32_t>(nan) & 0x00400000u, 0u);
}

TEST(ReplaceAllTest, ScansLeftToRightWithoutOverlap) {
    CheckReplaceRows(ReplaceRows());
}

TEST(NumberTextLocaleTest, AllTablesGiveTheSameUnderAGermanLocale) {
    const GermanLocale locale;
    ASSERT_NE(locale.name(), nullptr)
        << "No German locale could be set. The de_DE.UTF-8 locale must be generated (the "
           "install step does it; by hand: enable de_DE.UTF-8 in /etc/locale.gen and run "
           "locale-gen).";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",")
        << "locale " << locale.name() << " does not use a decimal comma, so it proves nothing";
    // With decimal_point set to ",", a result that depended on the C locale would show commas or
    // stop reading at a point, and the rows would fail.
    CheckAllTables();
}

// Every finite float of magnitude 2^-10 or more reads back bitwise from its shortest text.
void CheckRoundTrip(std::uint64_t stride, std::uint64_t minimumChecked) {
    // Non-negative floats order the same way as their bit patterns, so comparing magnitude bits
    // against these two bounds selects finite values with |x| of at least 2^-10. Below that bound,
    // ten decimals are too few to round-trip; 2^-11 is written "0.0004882812".
    const std::uint32_t smallestBits = std::bit_cast<std::uint32_t>(0x1p-10f);
    const std::uint32_t infinityBits = std::bit_cast<std::uint32_t>(kInf);
    std::uint64_t checked = 0;
    int failures = 0;
    // The counter is 64-bit so that stepping past 0xffffffff ends the loop instead of wrapping to
    // zero; ten failures stop it early so the output stays short.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu && failures < 10; bits += stride) {
        const auto pattern = static_cast<std::uint32_t>(bits);
        // Clearing the sign bit lets both signs be checked against the one magnitude range.
        const std::uint32_t magnitudeBits = pattern & 0x7fffffffu;
        if (magnitudeBits < smallestBits || magnitudeBits >= infinityBits) {
            continue;
        }
        const float value = std::bit_cast<float>(pattern);
        const std::string text = FormatShortest(value);
        const float back = ParseDecimal(text);
        if (std::bit_cast<std::uint32_t>(back) != pattern) {
            ++failures;
            ADD_FAILURE() << std::hexfloat << value << " -> \"" << text << "\" -> " << back;
        }
        ++checked;
    }
    EXPECT_EQ(failures, 0);
    // This guards against a stride that skips so many patterns that the test proves little.
    EXPECT_GE(checked, minimumChecked);
}

TEST(NumberTextRoundTripTest, ShortestTextReadsBackBitwise) {
    // A prime stride visits about 2.1 million patterns spread evenly over every exponent.
    CheckRoundTrip(2003, 1'000'000);
    // The loop skips non-finite values, so infinities and NaN are checked here, NaN only by isnan
    // because its bits may change.
    EXPECT_TRUE(SameFloat(ParseDecimal(FormatShortest(kInf)), kInf));
    EXPECT_TRUE(SameFloat(ParseDecimal(FormatShortest(-kInf)), -kInf));
    EXPECT_TRUE(std::isnan(ParseDecimal(FormatShortest(kNaN))));
    EXPECT_EQ(FormatShortest(ParseDecimal("NaN")), "NaN");
}

// All 2^32 patterns take minutes; run with --gtest_also_run_disabled_tests.
TEST(NumberTextRoundTripTest, DISABLED_ShortestTextReadsBackBitwiseExhaustive) {
    // About 54% of 2^32, roughly 2.315 billion patterns, lie in range, so 2.3 billion is a lower
    // bound the full walk meets.
    CheckRoundTrip(1, 2'300'000'000);
}

}  // namespace
