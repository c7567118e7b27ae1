// The settings file's 8-bit code page on Windows is the system's own (GetACP), converted by the
// system. The conversions take the code page as an argument, so that code pages the machine is
// not set to can be tried too: 1252, which must give byte for byte what the program's own
// Windows-1252 table gives on Linux, so that one settings file reads the same on both; UTF-8,
// which a Windows can be set to; and a double-byte one.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "files/ansi_code_page.h"
#include "files/ansi_code_page_windows.h"
#include "files/windows_1252.h"
#include "tests/windows_1252_cases.h"

namespace {

using windows_1252_cases::CodeCase;

constexpr UINT kWestern = 1252;
constexpr UINT kJapanese = 932;

TEST(AnsiCodePage, IsTheSystemsCodePageWhateverItIs) {
    ::testing::Test::RecordProperty("GetACP", static_cast<int>(GetACP()));
    // Wine takes the code page from the Unix locale (ru_RU: 1251, ja_JP: 932), Windows from the
    // system's language: whichever it is, the program's conversion is the one of that code page.
    for (const std::string text : {"Model-Scale: 87.5", "Maß € 中 \xC3", "\x80\xDF\xFF"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utf8ToAnsi(text), Utf8ToCodePage(GetACP(), text));
        EXPECT_EQ(AnsiToUtf8(text), CodePageToUtf8(GetACP(), text));
    }
}

TEST(AnsiCodePage, IsTheSystemsConversion) {
    // The control that the system's conversion is used and not a table of our own: in 1252 the
    // euro sign is 0x80 and "ß" is 0xDF, in 932 "日" is 0x93 0xFA.
    EXPECT_EQ(Utf8ToCodePage(kWestern, "€ß"), "\x80\xDF");
    EXPECT_EQ(CodePageToUtf8(kWestern, "\x80\xDF"), "€ß");
    EXPECT_EQ(Utf8ToCodePage(kJapanese, "日"), "\x93\xFA");
    EXPECT_EQ(CodePageToUtf8(kJapanese, "\x93\xFA"), "日");
}

TEST(AnsiCodePage, In1252EveryByteDecodesAsTheTableDecodesItAndEncodesBack) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = CodePageToUtf8(kWestern, byte);
        EXPECT_EQ(utf8, Windows1252ToUtf8(byte));
        EXPECT_EQ(Utf8ToCodePage(kWestern, utf8), b == 0 ? "" : byte);
    }
}

TEST(AnsiCodePage, In1252ConvertsAsTheTableDoes) {
    for (const CodeCase& row : windows_1252_cases::kBothWays) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CodePageToUtf8(kWestern, row.windows1252), row.utf8);
        EXPECT_EQ(Utf8ToCodePage(kWestern, row.utf8), row.windows1252);
    }
    for (const CodeCase& row : windows_1252_cases::kEncodeOnly) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToCodePage(kWestern, row.utf8), row.windows1252);
    }
}

// With UTF-8 as the code page, characters past U+FFFF are kept; only malformed bytes and zero
// characters go, as in every code page.
TEST(AnsiCodePage, InUtf8KeepsEveryCharacterAndDropsOnlyTheMalformed) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string written;
    };
    const Case cases[] = {
        {"ascii, umlauts and euro", "Maß Öl ü €", "Maß Öl ü €"},
        {"past U+FFFF", "x\U00020041y😀", "x\U00020041y😀"},
        {"cut four-byte sequence", "a\xF0\x9F\x98z", "a???z"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"zero characters dropped", std::string("ab\0cd", 5), "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToCodePage(CP_UTF8, c.utf8), c.written);
    }
    EXPECT_EQ(CodePageToUtf8(CP_UTF8, "x\U00020041y😀"), "x\U00020041y😀");
}

// The system's calls count in int and the texts go through in pieces of 2^20 units: a character
// on the border between two pieces, whatever its length in bytes and in UTF-16, must come out
// whole. The text before it is made of a filler character so that the character starts at
// each byte around the border.
TEST(AnsiCodePage, LongTextsComeOutWholeAcrossThePieces) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    struct Case {
        const char* name;
        UINT codePage;
        std::string fillerRaw;  // the filler in the code page, and in UTF-8
        std::string fillerUtf8;
        std::string raw;  // the character on the border in the code page, and in UTF-8
        std::string utf8;
    };
    const Case cases[] = {
        {"1252", kWestern, "a", "a", "\xDF\x80", "ß€"},
        // Four bytes, and two units of UTF-16.
        {"UTF-8, past U+FFFF", CP_UTF8, "a", "a", "😀", "😀"},
        {"UTF-8, past U+FFFF after two-byte characters", CP_UTF8, "ü", "ü", "\U00020041",
         "\U00020041"},
        // 0xFA is a trail byte here that would also be a lead byte.
        {"932 after trail bytes that look like lead bytes", kJapanese, "\x93\xFA", "日", "\x96\x7B",
         "本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t before = kPiece - 4; before <= kPiece + 1; ++before) {
            SCOPED_TRACE(before);
            // Single bytes make up what a whole number of fillers leaves.
            const std::size_t fillers = before / c.fillerRaw.size();
            const std::string pad(before % c.fillerRaw.size(), 'a');
            std::string raw = pad;
            std::string utf8 = pad;
            for (std::size_t i = 0; i < fillers; ++i) {
                raw += c.fillerRaw;
                utf8 += c.fillerUtf8;
            }
            raw += c.raw + "bbbbbbbbbb";
            utf8 += c.utf8 + "bbbbbbbbbb";
            // EXPECT_TRUE: a failure must not print two texts of a megabyte.
            EXPECT_TRUE(CodePageToUtf8(c.codePage, raw) == utf8);
            EXPECT_TRUE(Utf8ToCodePage(c.codePage, utf8) == raw);
        }
    }
    // A character the code page cannot hold, on the border: one '?' for it.
    const std::string before(kPiece - 1, 'a');
    EXPECT_TRUE(Utf8ToCodePage(kWestern, before + "😀b") == before + "?b");
}

}  // namespace
