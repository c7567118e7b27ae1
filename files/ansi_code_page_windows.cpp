#include "files/ansi_code_page.h"

#include <windows.h>

#include <cstddef>

#include "files/ansi_code_page_windows.h"
#include "files/utf8.h"

namespace {

// The system's conversions count in int: longer texts go through in pieces of this many units,
// each cut between two characters.
constexpr std::size_t kPiece = std::size_t{1} << 20;

// Where the piece of bytes in the code page that starts at begin ends, never inside a character.
std::size_t CodePagePieceEnd(UINT codePage, std::string_view raw, std::size_t begin) {
    const std::size_t limit = begin + kPiece;
    if (raw.size() <= limit) {
        return raw.size();
    }
    if (codePage == CP_UTF8) {
        // Back over the continuation bytes to the start of the character that crosses the limit,
        // which is at most three bytes before it.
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
            pos + (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(raw[pos])) ? 2 : 1);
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

// Runs one of the system's conversions over the text piece by piece. `convert(piece, units,
// out, room)` is MultiByteToWideChar or WideCharToMultiByte with the code pages and flags bound:
// asked with no room it gives the size the piece needs, then it converts. A piece that the system
// cannot convert becomes one '?' for each of its units, so the conversion never fails.
template <typename Out, typename Unit, typename PieceEnd, typename Convert>
Out ConvertInPieces(std::basic_string_view<Unit> in, PieceEnd pieceEnd, Convert convert) {
    Out out;
    out.reserve(in.size());
    for (std::size_t begin = 0; begin < in.size();) {
        const std::size_t end = pieceEnd(in, begin);
        const Unit* piece = in.data() + begin;
        const int units = static_cast<int>(end - begin);
        const std::size_t at = out.size();
        const int needed = convert(piece, units, nullptr, 0);
        int written = 0;
        if (needed > 0) {
            out.resize(at + static_cast<std::size_t>(needed));
            written = convert(piece, units, out.data() + at, needed);
        }
        if (written <= 0) {
            out.resize(at);
            out.append(end - begin, typename Out::value_type{'?'});
        } else {
            out.resize(at + static_cast<std::size_t>(written));
        }
        begin = end;
    }
    return out;
}

}  // namespace

std::string CodePageToUtf8(unsigned int codePage, std::string_view raw) {
    const std::wstring wide = ConvertInPieces<std::wstring>(
        raw,
        [codePage](std::string_view in, std::size_t begin) {
            return CodePagePieceEnd(codePage, in, begin);
        },
        [codePage](const char* piece, int units, wchar_t* out, int room) {
            return MultiByteToWideChar(codePage, 0, piece, units, out, room);
        });
    return ConvertInPieces<std::string>(std::wstring_view(wide), Utf16PieceEnd,
                                        [](const wchar_t* piece, int units, char* out, int room) {
                                            return WideCharToMultiByte(CP_UTF8, 0, piece, units,
                                                                       out, room, nullptr, nullptr);
                                        });
}

std::string Utf8ToCodePage(unsigned int codePage, std::string_view text) {
    const std::u32string characters = CharactersForCodePage(text);
    if (codePage == CP_UTF8) {
        std::string out;
        out.reserve(text.size());
        for (const char32_t cp : characters) {
            AppendUtf8(out, cp);
        }
        return out;
    }
    // An 8-bit code page holds no character past U+FFFF: one '?' for the character, where the
    // system would write one for each half of its surrogate pair.
    std::wstring wide;
    wide.reserve(characters.size());
    for (const char32_t cp : characters) {
        wide += cp <= 0xFFFF ? static_cast<wchar_t>(cp) : L'?';
    }
    return ConvertInPieces<std::string>(
        std::wstring_view(wide), Utf16PieceEnd,
        [codePage](const wchar_t* piece, int units, char* out, int room) {
            // No best fit: "Ā" must not quietly become "A" in a file that is read back as a
            // value.
            return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, piece, units, out, room, "?",
                                       nullptr);
        });
}

std::string AnsiToUtf8(std::string_view raw) {
    return CodePageToUtf8(GetACP(), raw);
}

std::string Utf8ToAnsi(std::string_view text) {
    return Utf8ToCodePage(GetACP(), text);
}
