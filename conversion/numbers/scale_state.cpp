/*
 * Computes a scaled size in double precision and rounds the quotient to float.
 */
#include "conversion/numbers/scale_state.h"

#include "conversion/numbers/float_rounding.h"

float ScaledSize(float size, float factor, float divisor) {
    const double product = static_cast<double>(size) * static_cast<double>(factor);
    return RoundToFloat(product / static_cast<double>(divisor));
}
