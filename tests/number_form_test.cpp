#include "conversion/numbers/number_form.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "german_locale.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FormattedFieldValueCase {
    float value;
    int decimals;
    std::string expected;
};

// Rounding works on the exact binary value, ties to even; large values are written whole.
void CheckFormattedFieldValues() {
    // clang-format off
    const FormattedFieldValueCase cases[] = {
        // scales: one decimal, tie and its neighbours
        {87.0f,          kScaleDecimals, "87,0"},
        {0.25f,          kScaleDecimals, "0,2"},
        {0.75f,          kScaleDecimals, "0,8"},
        {0.35f,          kScaleDecimals, "0,3"},   // stored just below the half
        {0.05f,          kScaleDecimals, "0,1"},   // stored just above the half
        {1234567.0f,     kScaleDecimals, "1234567,0"},
        // sizes: two decimals
        {0.125f,         kSizeDecimals,  "0,12"},
        {0.375f,         kSizeDecimals,  "0,38"},
        {2.675f,         kSizeDecimals,  "2,67"},  // stored just below the half
        {99999.995f,     kSizeDecimals,  "99999,99"},
        {3.40282347e38f, kSizeDecimals,  "340282346638528859811704183484516925440,00"},
        // signs and words
        {-0.0f,          kSizeDecimals,  "0,00"},
        {-0.001f,        kSizeDecimals,  "-0,00"},
        {-12.5f,         kScaleDecimals, "-12,5"},
        {kInf,           kSizeDecimals,  "+Infinity"},
        {-kInf,          kScaleDecimals, "-Infinity"},
        {kNaN,           kSizeDecimals,  "NaN"},
    };
    // clang-format on
    for (const FormattedFieldValueCase& row : cases) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(FormatFieldValue(row.value, row.decimals), row.expected);
    }
}

struct TypedCase {
    std::string_view typed;
    float expected;
};

// Every comma is a point, so a German thousands point ends the number; the sign is kept.
void CheckTypedTexts() {
    // clang-format off
    const TypedCase cases[] = {
        {"12,5",       12.5f},
        {"12.5",       12.5f},
        {",5",         0.5f},
        {"1.234,5",    1.234f},
        {"1,234.5",    1.234f},
        {"  7,25 mm",  7.25f},
        {"-3,5",       -3.5f},
        {"-0,0",       -0.0f},
        {"1,5e3",      1500.0f},
        {"",           0.0f},
        {"abc",        0.0f},
        {"+Infinity",  kInf},
    };
    // clang-format on
    for (const TypedCase& row : cases) {
        SCOPED_TRACE(row.typed);
        const float value = ValueOfTypedText(row.typed);
        EXPECT_EQ(value, row.expected);
        EXPECT_EQ(std::signbit(value), std::signbit(row.expected));
    }
    EXPECT_TRUE(std::isnan(ValueOfTypedText("NaN")));
}

TEST(NumberForm, FormattedFieldValueHasADecimalCommaAndNoGrouping) {
    CheckFormattedFieldValues();
}

TEST(NumberForm, TypedTextReadsEveryCommaAsThePoint) {
    CheckTypedTexts();
}

TEST(NumberForm, SameUnderAGermanLocale) {
    const GermanLocale locale;
    ASSERT_NE(locale.name(), nullptr) << "the de_DE.UTF-8 locale must be generated";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",")
        << "locale " << locale.name() << " does not use a decimal comma, so it proves nothing";
    CheckFormattedFieldValues();
    CheckTypedTexts();
}

}  // namespace
