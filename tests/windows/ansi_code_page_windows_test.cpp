// The settings file's 8-bit code page on Windows is the system's own (GetACP), converted by the
// system. On a Western Windows that is 1252, and the result must then be byte for byte what
// the program's own Windows-1252 table gives on Linux, so that one settings file reads the same
// on both.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "files/ansi_code_page.h"
#include "files/windows_1252.h"

namespace {

using namespace std::string_literals;

constexpr UINT kWestern = 1252;

// Wine takes the code page from the Unix locale (ru_RU: 1251, ja_JP: 932), Windows from the
// system's language; the table can only be compared where it is 1252.
class WesternCodePage : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GetACP() != kWestern) {
            GTEST_SKIP() << "the system's code page is " << GetACP() << ", not 1252";
        }
    }
};

TEST(AnsiCodePage, IsTheSystemsCodePageWhateverItIs) {
    ::testing::Test::RecordProperty("GetACP", static_cast<int>(GetACP()));
    // What any 8-bit code page does: ASCII as it is, a character past U+FFFF as one '?', and
    // back again.
    EXPECT_EQ(Utf8ToAnsi("Model-Scale: 87.5"), "Model-Scale: 87.5");
    EXPECT_EQ(AnsiToUtf8("Model-Scale: 87.5"), "Model-Scale: 87.5");
    if (GetACP() != CP_UTF8) {
        EXPECT_EQ(Utf8ToAnsi("x😀y"), "x?y");
    }
}

TEST_F(WesternCodePage, IsTheSystemsConversion) {
    // The control that the system's conversion is used and not a table of our own: in 1252
    // the euro sign is 0x80 and "ß" is 0xDF.
    EXPECT_EQ(Utf8ToAnsi("€ß"), "\x80\xDF");
    EXPECT_EQ(AnsiToUtf8("\x80\xDF"), "€ß");
}

TEST_F(WesternCodePage, EveryByteDecodesAsTheTableDecodesItAndEncodesBack) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = AnsiToUtf8(byte);
        EXPECT_EQ(utf8, Windows1252ToUtf8(byte));
        EXPECT_EQ(Utf8ToAnsi(utf8), b == 0 ? "" : byte);
    }
}

struct EncodeCase {
    const char* name;
    std::string utf8;
    std::string ansi;
};

// What the code page cannot hold becomes '?', never a look-alike: the system's best fit would
// write "A" for "Ā" and "8" for "∞" into a file that is read back as a number.
TEST_F(WesternCodePage, EncodesTheUnrepresentableAndTheMalformedAsTheTableDoes) {
    const EncodeCase cases[] = {
        {"ascii", "Model-Scale: 87.5", "Model-Scale: 87.5"},
        {"umlauts and euro", "Maß Öl ü €", "Ma\xDF \xD6l \xFC \x80"},
        {"best-fit candidates", "\u0100 \u0142 \u221E \uFF21 \u2010", "? ? ? ? ?"},
        {"outside the code page", "a中b\u0080c", "a?b?c"},
        {"past U+FFFF, one ? each", "x😀y𝔸z", "x?y?z"},
        {"cut two-byte sequence", "a\xC3z", "a?z"},
        {"cut three-byte sequence", "\xE2\x82", "??"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"lone continuation byte", "\x80", "?"},
        {"zero characters dropped", "ab\0cd"s, "abcd"},
        {"empty", "", ""},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), Utf8ToWindows1252(c.utf8));
    }
}

// The system's calls count in int and the texts go through in pieces: a character on the
// border between two pieces must come out whole.
TEST_F(WesternCodePage, LongTextsComeOutWholeAcrossThePieces) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (const std::size_t before : {kPiece - 1, kPiece, kPiece + 1}) {
        SCOPED_TRACE(before);
        const std::string utf8 = std::string(before, 'a') + "ß€😀" + std::string(10, 'b');
        const std::string ansi = std::string(before, 'a') + "\xDF\x80?" + std::string(10, 'b');
        EXPECT_TRUE(Utf8ToAnsi(utf8) == ansi);
        EXPECT_TRUE(AnsiToUtf8(std::string(before, 'a') + "\xDF\x80" + std::string(10, 'b')) ==
                    std::string(before, 'a') + "ß€" + std::string(10, 'b'));
    }
}

}  // namespace
