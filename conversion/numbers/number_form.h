#pragma once

// The one number form the program shows and reads everywhere: in the fields, on the clipboard
// and in the calculation log. Decimal comma, no grouping; scales with one decimal, sizes with two.
// Pure standard C++, like the number texts it is built on.

#include <string>
#include <string_view>

inline constexpr int kScaleDecimals = 1;
inline constexpr int kSizeDecimals = 2;

// The ratio a first start shows, and the one a settings file without a valid entry leaves.
inline constexpr float kDefaultOriginalScale = 1.0f;
inline constexpr float kDefaultModelScale = 87.0f;

// Contract: the value rounded to `decimals` decimals with "," as decimal point and no grouping,
// as FormatFixed writes it (non-finite values give their words). Never fails.
std::string FormatFieldValue(float value, int decimals);

// Contract: the value of a text a person typed or pasted: every "," counts as the decimal point,
// then the text is read as ParseDecimal reads it, sign included. Never fails.
float ValueOfTypedText(std::string_view text);
