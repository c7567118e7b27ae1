#pragma once

// Contract: the float nearest to the double, ties to even; a magnitude at or beyond FLT_MAX plus
// half an ulp gives an infinity with the value's sign, a NaN stays a NaN. Unlike a plain cast,
// defined for every double. Never fails.
float RoundToFloat(double value);
