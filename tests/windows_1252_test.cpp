#include "files/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct CodeCase {
    const char* name;
    std::string windows1252;
    std::string utf8;
};

// Both directions: each row decodes to its UTF-8 text and that text encodes back to the bytes.
const CodeCase kBothWays[] = {
    {"ascii", "Model-Scale: 87.5", "Model-Scale: 87.5"},
    {"euro and sharp s", "\x80|\xDF", "€|ß"},
    {"0x80..0x96", "\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96",
     "‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–"},
    {"0x97..0x9F", "\x97\x98\x99\x9A\x9B\x9C\x9E\x9F", "—˜™š›œžŸ"},
    {"undefined bytes as C1 controls", "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
    {"latin-1 bounds", "\x7F\xA0\xFF", "\x7F\u00A0ÿ"},
    {"empty", "", ""},
};

TEST(Windows1252, DecodesAndEncodesEachByte) {
    for (const CodeCase& row : kBothWays) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Windows1252ToUtf8(row.windows1252), row.utf8);
        EXPECT_EQ(Utf8ToWindows1252(row.utf8), row.windows1252);
    }
}

// Encoding only: what the code page cannot hold, and bytes that are not UTF-8.
const CodeCase kEncodeOnly[] = {
    {"outside the code page", "a?b?c?", "a中b😀c\u0080"},
    {"cut two-byte sequence", "a?z", "a\xC3z"},
    {"cut three-byte sequence", "??", "\xE2\x82"},
    {"overlong slash", "??", "\xC0\xAF"},
    {"surrogate", "???", "\xED\xA0\x80"},
    {"past U+10FFFF", "????", "\xF4\x90\x80\x80"},
    {"lone continuation byte", "?", "\x80"},
    {"zero characters dropped", "abcd", "ab\0cd"s},
};

TEST(Windows1252, EncodesTheUnrepresentableAndTheMalformedAsQuestionMarks) {
    for (const CodeCase& row : kEncodeOnly) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToWindows1252(row.utf8), row.windows1252);
    }
}

TEST(Windows1252, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string expected = b == 0 ? "" : byte;
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(byte)), expected);
    }
}

}  // namespace
