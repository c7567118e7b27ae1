#include "files/ansi_code_page.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

#include "files/utf8.h"

namespace {

// The system's conversions count in int: longer texts go through in pieces of this many units,
// each cut between two characters.
constexpr std::size_t kPiece = std::size_t{1} << 20;

bool AnsiIsUtf8() {
    return GetACP() == CP_UTF8;
}

// The text with each malformed byte as '?' and without zero characters.
std::string WellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            if (byte != 0) {
                out += text[pos];
            }
            ++pos;
            continue;
        }
        const DecodedChar decoded = DecodeUtf8(text, pos);
        if (decoded.length == 0) {
            out += '?';
            ++pos;
        } else {
            out.append(text.substr(pos, decoded.length));
            pos += decoded.length;
        }
    }
    return out;
}

// UTF-16 of the text for an 8-bit code page: each malformed byte becomes '?', as does each
// character past U+FFFF, which no such code page holds (one '?' for the character, where the
// system would write one for each half of its surrogate pair). Zero characters are dropped.
std::wstring Utf16ForCodePage(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            if (byte != 0) {
                wide += static_cast<wchar_t>(byte);
            }
            ++pos;
            continue;
        }
        const DecodedChar decoded = DecodeUtf8(text, pos);
        const bool single = decoded.length != 0 && decoded.cp <= 0xFFFF;
        wide += single ? static_cast<wchar_t>(decoded.cp) : L'?';
        pos += std::max<std::size_t>(decoded.length, 1);
    }
    return wide;
}

// Where the piece of bytes in the code page that starts at begin ends, never inside a character.
std::size_t AnsiPieceEnd(std::string_view raw, std::size_t begin) {
    const std::size_t limit = begin + kPiece;
    if (raw.size() <= limit) {
        return raw.size();
    }
    if (AnsiIsUtf8()) {
        std::size_t end = limit;
        while (end > limit - 3 && (static_cast<unsigned char>(raw[end]) & 0xC0) == 0x80) {
            --end;
        }
        return end;
    }
    // In a double-byte code page a trail byte may look like a lead byte: only a walk from a
    // character's start tells them apart.
    std::size_t pos = begin;
    for (;;) {
        const std::size_t next =
            pos + (IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(raw[pos])) ? 2 : 1);
        if (next > limit) {
            return pos;
        }
        pos = next;
    }
}

// Where the piece of UTF-16 that starts at begin ends, never between the halves of a pair.
std::size_t Utf16PieceEnd(std::wstring_view wide, std::size_t begin) {
    const std::size_t limit = begin + kPiece;
    if (wide.size() <= limit) {
        return wide.size();
    }
    return IS_HIGH_SURROGATE(wide[limit - 1]) ? limit - 1 : limit;
}

}  // namespace

std::string AnsiToUtf8(std::string_view raw) {
    std::wstring wide;
    for (std::size_t begin = 0; begin < raw.size();) {
        const std::size_t end = AnsiPieceEnd(raw, begin);
        const int size = static_cast<int>(end - begin);
        const int needed = MultiByteToWideChar(CP_ACP, 0, raw.data() + begin, size, nullptr, 0);
        if (needed > 0) {
            const std::size_t at = wide.size();
            wide.resize(at + static_cast<std::size_t>(needed));
            MultiByteToWideChar(CP_ACP, 0, raw.data() + begin, size, wide.data() + at, needed);
        }
        begin = end;
    }
    std::string out;
    for (std::size_t begin = 0; begin < wide.size();) {
        const std::size_t end = Utf16PieceEnd(wide, begin);
        const int size = static_cast<int>(end - begin);
        const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data() + begin, size, nullptr, 0,
                                               nullptr, nullptr);
        if (needed > 0) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(needed));
            WideCharToMultiByte(CP_UTF8, 0, wide.data() + begin, size, out.data() + at, needed,
                                nullptr, nullptr);
        }
        begin = end;
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view text) {
    if (AnsiIsUtf8()) {
        return WellFormedUtf8(text);
    }
    const std::wstring wide = Utf16ForCodePage(text);
    std::string out;
    out.reserve(wide.size());
    for (std::size_t begin = 0; begin < wide.size();) {
        const std::size_t end = Utf16PieceEnd(wide, begin);
        const int size = static_cast<int>(end - begin);
        // No best fit: "Ā" must not quietly become "A" in a file that is read back as a value.
        const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data() + begin,
                                               size, nullptr, 0, "?", nullptr);
        const std::size_t at = out.size();
        if (needed > 0) {
            out.resize(at + static_cast<std::size_t>(needed));
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data() + begin, size,
                                out.data() + at, needed, "?", nullptr);
        } else {
            out.append(end - begin, '?');
        }
        begin = end;
    }
    return out;
}
