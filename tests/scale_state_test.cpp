/*
 * Checks that ScaledSize multiplies size by factor, divides by divisor and rounds to float only
 * once. For example, 3e38 × 10 = 3e39 lies beyond float's range, yet dividing by 100 must still
 * give 3e37. The second test checks that zeros and infinities give the usual IEEE results,
 * including NaN where they clash.
 */
#include "conversion/numbers/scale_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One row of the table: the three inputs, the float ScaledSize must return exactly, and a name
// that SCOPED_TRACE shows when the row fails.
struct ArithmeticCase {
    const char* name;
    float size, factor, divisor, expected;
};

TEST(ScaledSize, RoundsOnceFromTheExactProduct) {
    const float infinity = std::numeric_limits<float>::infinity();
    // clang-format off
    const ArithmeticCase cases[] = {
        {"ordinary",                     250.0f, 1.0f, 87.0f, 250.0f / 87.0f},
        {"product beyond float range",   3e38f, 10.0f, 100.0f, 3e37f},
        {"product below float range",    1e-30f, 1e-30f, 1e-20f, 1e-40f},
        {"quotient beyond float range",  3e38f, 10.0f, 1.0f, infinity},
        {"quotient subnormal",           1e-38f, 1.0f, 1e4f, 1e-42f},
        {"quotient below the subnormals", 1e-45f, 1.0f, 10.0f, 0.0f},
    };
    // clang-format on
    for (const ArithmeticCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScaledSize(row.size, row.factor, row.divisor), row.expected);
    }
}

TEST(ScaledSize, GivesIeeeResultsForZeroAndInfinity) {
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ScaledSize(250.0f, 1.0f, 0.0f), infinity);
    EXPECT_TRUE(std::isnan(ScaledSize(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(ScaledSize(infinity, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(ScaledSize(infinity, 1.0f, infinity)));
    EXPECT_EQ(ScaledSize(250.0f, 1.0f, infinity), 0.0f);
}

}  // namespace
