/*
 * Checks Windows1252ToUtf8 and Utf8ToWindows1252 against the shared case tables: every two-way row
 * in both directions, every encode-only row from UTF-8 only, and each of the 256 single bytes
 * through a decode then encode round trip.
 */
#include "files/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/windows_1252_cases.h"

namespace {

using windows_1252_cases::CodeCase;

TEST(Windows1252, DecodesAndEncodesEachByte) {
    for (const CodeCase& row : windows_1252_cases::kBothWays) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Windows1252ToUtf8(row.windows1252), row.utf8);
        EXPECT_EQ(Utf8ToWindows1252(row.utf8), row.windows1252);
    }
}

TEST(Windows1252, EncodesTheUnrepresentableAndTheMalformedAsQuestionMarks) {
    for (const CodeCase& row : windows_1252_cases::kEncodeOnly) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToWindows1252(row.utf8), row.windows1252);
    }
}

TEST(Windows1252, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        // Byte 0 comes back empty because encoding drops zero characters, as the "zero characters
        // dropped" row in the encode-only table expects.
        const std::string expected = b == 0 ? "" : byte;
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(byte)), expected);
    }
}

}  // namespace
