#include "conversion/numbers/float_rounding.h"

#include <cmath>
#include <limits>

namespace {

// FLT_MAX plus half an ulp (2^128 - 2^103): from here on round-to-nearest gives infinity (the tie
// goes to infinity because FLT_MAX has an odd significand). Checking it ourselves keeps the
// double-to-float conversion inside the range where the language defines it.
constexpr double kFloatOverflowThreshold = 0x1.ffffffp127;

}  // namespace

float RoundToFloat(double value) {
    if (std::fabs(value) >= kFloatOverflowThreshold) {
        const float infinity = std::numeric_limits<float>::infinity();
        return std::signbit(value) ? -infinity : infinity;
    }
    return static_cast<float>(value);
}
