#include "files/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Boundary {
    char32_t cp;
    std::string utf8;
};

// The first and last character of each length of sequence: a wrong shift or mask shows at one of
// them.
const Boundary kBoundaries[] = {
    {U'\u0080', "\xC2\x80"},
    {U'\u07FF', "\xDF\xBF"},
    {U'\u0800', "\xE0\xA0\x80"},
    {U'\uFFFF', "\xEF\xBF\xBF"},
    {U'\U00010000', "\xF0\x90\x80\x80"},
    {U'\U00020041', "\xF0\xA0\x81\x81"},
    {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
};

TEST(Utf8, EachLengthOfSequenceEncodesAndDecodesAtItsBounds) {
    for (const Boundary& row : kBoundaries) {
        SCOPED_TRACE(static_cast<unsigned>(row.cp));
        std::string appended = "a";
        AppendUtf8(appended, row.cp);
        EXPECT_EQ(appended, "a" + row.utf8);
        const DecodedChar decoded = DecodeUtf8(appended, 1);
        EXPECT_EQ(decoded.cp, row.cp);
        EXPECT_EQ(decoded.length, row.utf8.size());
        EXPECT_EQ(CharactersForCodePage(row.utf8 + "b"), std::u32string({row.cp, U'b'}));
    }
}

}  // namespace
