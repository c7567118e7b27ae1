#pragma once

#include "conversion/numbers/number_form.h"

// The four numbers the calculator works with. Each is held as a 32-bit float, so a value keeps
// about seven significant digits; the fields show what the user typed, these hold what was read.
struct ScaleState {
    float originalScale = kDefaultOriginalScale;
    float modelScale = kDefaultModelScale;
    float originalSize = 0.0f;
    float modelSize = 0.0f;
};

// Returns the 32-bit float nearest to size × factor ÷ divisor. The product of two floats is exact
// in double precision; the quotient is rounded twice, to double and then to float, and still
// gives the float nearest the exact quotient: a quotient of a 48-bit product by a 24-bit divisor
// that is not exactly halfway between two floats stays at least 2^-48 (relative) away from that
// halfway point, and rounding to double moves it by at most 2^-53, so it never lands on one and
// the second rounding goes where a single one would. IEEE rules apply without traps: x ÷ 0 gives
// +infinity, 0 ÷ 0 and 0 × infinity give NaN.
float ScaledSize(float size, float factor, float divisor);
