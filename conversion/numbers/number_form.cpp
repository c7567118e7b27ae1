#include "conversion/numbers/number_form.h"

#include "conversion/numbers/number_text.h"

std::string FormatFieldValue(float value, int decimals) {
    // Widening to double is exact, so the rounding works on the exact 32-bit value.
    return FormatFixed(static_cast<double>(value), decimals, ",", "");
}

float ValueOfTypedText(std::string_view text) {
    return ParseDecimal(ReplaceAll(text, ",", "."));
}
