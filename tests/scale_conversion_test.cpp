/*
 * Tests the scale conversions on a fixture of four number fields: each test types texts into the
 * fields, runs ComputeModelSize, ComputeOriginalSize or RefreshAllFields with a ScaleState, and
 * checks the rewritten field texts and the stored values. The table cases compare all four texts
 * after one conversion, because every conversion reads and rewrites every field, not just its
 * result. Further tests check that the state keeps the parsed value while the field shows the
 * rounded text, that signs are dropped, that only the result field is hidden during the work, and
 * that writing fields emits no textChanged. Every test builds a fresh fixture and state.
 */
#include "conversion/fields/scale_conversion.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "widget_test_support.h"

namespace {

using namespace std::string_literals;

// Picks which of the two compute functions Convert runs, so one table can cover both directions.
enum class Direction { ToModel, ToOriginal };

// The texts and the expected texts use the same field order, so one vector comparison covers all
// four fields.
struct ConversionCase {
    const char* name;
    const char* texts[4];  // originalScale, modelScale, originalSize, modelSize as typed
    Direction direction;
    const char* expected[4];
};

// clang-format off
const ConversionCase kConversions[] = {
    // Ordinary conversions at 1 : 87.
    {"250 to model",        {"1,0", "87,0", "250", ""},      Direction::ToModel,    {"1,0", "87,0", "250,00", "2,87"}},
    {"2,87 back",           {"1,0", "87,0", "", "2,87"},     Direction::ToOriginal, {"1,0", "87,0", "249,69", "2,87"}},
    {"870",                 {"1,0", "87,0", "870", ""},      Direction::ToModel,    {"1,0", "87,0", "870,00", "10,00"}},
    {"point as decimal",    {"1,0", "87,0", "", "2.87"},     Direction::ToOriginal, {"1,0", "87,0", "249,69", "2,87"}},
    {"ratio typed bare",    {"1", "160", "3200", "9"},       Direction::ToModel,    {"1,0", "160,0", "3200,00", "20,00"}},
    // What the user typed is read leniently and rewritten in the program's form.
    {"sign cleared",        {"1,0", "87,0", "-250", ""},     Direction::ToModel,    {"1,0", "87,0", "250,00", "2,87"}},
    {"grouped text",        {"1,0", "87,0", "1.234,5", ""},  Direction::ToModel,    {"1,0", "87,0", "1,23", "0,01"}},
    {"empty size",          {"1,0", "87,0", "", ""},         Direction::ToModel,    {"1,0", "87,0", "0,00", "0,00"}},
    {"letters",             {"1,0", "87,0", "abc", "xyz"},   Direction::ToModel,    {"1,0", "87,0", "0,00", "0,00"}},
    {"empty scale term",    {"", "87,0", "250", ""},         Direction::ToModel,    {"0,0", "87,0", "250,00", "0,00"}},
    {"blanks before",       {" 1", "\t87", "  250", ""},     Direction::ToModel,    {"1,0", "87,0", "250,00", "2,87"}},
    // A zero scale term gives the IEEE results, which are shown as words.
    {"divide by zero",      {"1,0", "0", "250", ""},         Direction::ToModel,    {"1,0", "0,0", "250,00", "+Infinity"}},
    {"zero by zero",        {"1,0", "0", "", ""},            Direction::ToModel,    {"1,0", "0,0", "0,00", "NaN"}},
    {"zero factor",         {"0", "87,0", "250", ""},        Direction::ToModel,    {"0,0", "87,0", "250,00", "0,00"}},
    {"zero divisor back",   {"0", "87,0", "", "2,87"},       Direction::ToOriginal, {"0,0", "87,0", "+Infinity", "2,87"}},
    {"zero by zero back",   {"0", "87,0", "", ""},           Direction::ToOriginal, {"0,0", "87,0", "NaN", "0,00"}},
    {"infinity times zero", {"1,0", "0", "", "+Infinity"},   Direction::ToOriginal, {"1,0", "0,0", "NaN", "+Infinity"}},
    // Words and out-of-range numbers read back as values.
    {"minus infinity",      {"1,0", "87,0", "-Infinity", ""}, Direction::ToModel,   {"1,0", "87,0", "+Infinity", "+Infinity"}},
    {"too large",           {"1,0", "87,0", "1e39", ""},     Direction::ToModel,    {"1,0", "87,0", "+Infinity", "+Infinity"}},
    {"nan",                 {"1,0", "87,0", "nan", ""},      Direction::ToModel,    {"1,0", "87,0", "NaN", "NaN"}},
    // Seven significant digits: the float nearest 123456789 is 123456792.
    {"float precision",     {"1", "1", "123456789", ""},     Direction::ToModel,    {"1,0", "1,0", "123456792,00", "123456792,00"}},
};
// clang-format on

void Convert(Direction direction, ScaleState& state, const NumberFields& fields) {
    // The model size is the original size times the original term over the model term: 250 at 1 :
    // 87 gives 250 / 87 = 2,8735…, shown as "2,87", and going back, 2,87 × 87 gives 249,69.
    if (direction == Direction::ToModel) {
        ComputeModelSize(state, fields);
    } else {
        ComputeOriginalSize(state, fields);
    }
}

TEST(ScaleConversion, ReadsAllFourFieldsAndShowsTheResult) {
    for (const ConversionCase& row : kConversions) {
        SCOPED_TRACE(row.name);
        // A new fixture for each row, so no text or state from the previous case carries over.
        FieldsFixture fixture;
        fixture.SetTexts(row.texts[0], row.texts[1], row.texts[2], row.texts[3]);
        // The state starts default-constructed; the expected texts depend only on what was typed,
        // since the conversion reads every field first.
        ScaleState state;
        Convert(row.direction, state, fixture.fields);
        EXPECT_EQ(FieldTexts(fixture.fields),
                  (std::vector<std::string>{row.expected[0], row.expected[1], row.expected[2],
                                            row.expected[3]}));
    }
}

// The model term typed as 87,26 is rewritten as "87,3", but the first conversion computes with the
// parsed 87.26 (250 / 87.26 = 2,865, shown as "2,87"). The second conversion reads the rounded
// "87,3" back (250 / 87.3 = 2,8637), so the result moves to "2,86".
TEST(ScaleConversion, ComputesWithTheParsedValueAndRereadsTheRoundedText) {
    FieldsFixture fixture;
    fixture.SetTexts("1,0", "87,26", "250", "");
    ScaleState state;
    ComputeModelSize(state, fixture.fields);
    EXPECT_EQ(Text(fixture.fields.modelScaleField), "87,3");
    EXPECT_EQ(Text(fixture.fields.modelSizeField), "2,87");
    EXPECT_EQ(state.modelScale, 87.26f);

    ComputeModelSize(state, fixture.fields);
    EXPECT_EQ(state.modelScale, 87.3f);
    EXPECT_EQ(Text(fixture.fields.modelSizeField), "2,86");
}

// Each typed sign is dropped: -1 becomes 1, -0 becomes a positive zero (hence the signbit check,
// since -0 == 0 would pass anyway), and -Infinity becomes +Infinity, both in the state and in the
// rewritten texts.
TEST(ScaleConversion, StoresNoNegativeValue) {
    FieldsFixture fixture;
    fixture.SetTexts("-1", "-0", "-250", "-Infinity");
    ScaleState state;
    RefreshAllFields(state, fixture.fields);
    EXPECT_EQ(state.originalScale, 1.0f);
    EXPECT_FALSE(std::signbit(state.modelScale));
    EXPECT_EQ(state.modelScale, 0.0f);
    EXPECT_EQ(state.originalSize, 250.0f);
    EXPECT_EQ(state.modelSize, std::numeric_limits<float>::infinity());
    EXPECT_EQ(FieldTexts(fixture.fields),
              (std::vector<std::string>{"1,0", "0,0", "250,00", "+Infinity"}));
}

// Records when a field is hidden and shown, and what it showed at each moment.
class VisibilityRecorder : public QObject {
  public:
    // The recorder sees the field's Hide and Show events through the event filter, before the
    // field handles them.
    explicit VisibilityRecorder(QLineEdit* field) : field_(field) {
        field->installEventFilter(this);
    }
    std::vector<std::string> events;

  protected:
    // Returning false lets every event through, so recording does not change how the field
    // behaves.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            events.push_back("hide " + Text(field_));
        } else if (event->type() == QEvent::Show) {
            events.push_back("show " + Text(field_));
        }
        return false;
    }

  private:
    // The recorder only reads the field's text; the fixture owns the field.
    QLineEdit* field_;
};

// The result field must be hidden while it still shows its old text and shown again with the new
// result. The source field must get no visibility events at all, and it must end up visible.
TEST(ScaleConversion, HidesOnlyTheResultFieldWhileItWorks) {
    FieldsFixture fixture;
    fixture.SetTexts("1,0", "87,0", "250", "old");
    VisibilityRecorder result(fixture.fields.modelSizeField);
    VisibilityRecorder source(fixture.fields.originalSizeField);
    ScaleState state;
    ComputeModelSize(state, fixture.fields);
    EXPECT_EQ(result.events, (std::vector<std::string>{"hide old", "show 2,87"}));
    EXPECT_TRUE(source.events.empty());
    EXPECT_TRUE(fixture.fields.modelSizeField->isVisible());
}

// Both directions run here, so every field is written at least once. A single textChanged emission
// from any field would make changes non-zero.
TEST(ScaleConversion, WritesFieldsWithoutChangeSignals) {
    FieldsFixture fixture;
    fixture.SetTexts("1", "87", "250", "");
    int changes = 0;
    for (QLineEdit* field : fixture.fields.InReadingOrder()) {
        QObject::connect(field, &QLineEdit::textChanged, field, [&changes] { ++changes; });
    }
    ScaleState state;
    ComputeModelSize(state, fixture.fields);
    ComputeOriginalSize(state, fixture.fields);
    EXPECT_EQ(changes, 0);
}

// One row of text typed into the original-size field at 1 : 87, with the texts both size fields
// must show afterwards.
struct TypedCase {
    const char* name;
    std::string typed;  // into originalSizeField, at 1 : 87
    const char* originalSize;
    const char* modelSize;
};

// Only the leading run of ASCII digits counts as the number. "87²" reads as 87, so the model size
// is 87 / 87 = 1,00. "5" followed by junk gives 5 / 87 = 0,0575, shown as "0,06".
TEST(TypedText, IsReadAsItsLeadingNumberAndRewritten) {
    // clang-format off
    const TypedCase cases[] = {
        // QLineEdit keeps at most 32767 characters of a longer text; those digits are too large.
        {"a megabyte of digits",       std::string(1 << 20, '9'),   "+Infinity", "+Infinity"},
        {"long junk after a number",   "5" + std::string(100000, 'x'), "5,00",   "0,06"},
        {"exponent far too large",     "1e999999",                  "+Infinity", "+Infinity"},
        {"exponent far too small",     "1e-999999",                 "0,00",      "0,00"},
        {"minus zero",                 "-0",                        "0,00",      "0,00"},
        // Only ASCII digits are digits.
        {"Arabic-Indic three",         "\xd9\xa3",                  "0,00",      "0,00"},
        {"Devanagari one two",         "\xe0\xa5\xa7\xe0\xa5\xa8",  "0,00",      "0,00"},
        {"fullwidth eight seven",      "\xef\xbc\x98\xef\xbc\x97",  "0,00",      "0,00"},
        {"superscript two after 8",    "87\xc2\xb2",                "87,00",     "1,00"},
        {"Arabic decimal separator",   "87\xd9\xab" "5",            "87,00",     "1,00"},
        {"zero character inside",      "87\0" "5"s,                 "87,00",     "1,00"},
    };
    // clang-format on
    for (const TypedCase& row : cases) {
        SCOPED_TRACE(row.name);
        FieldsFixture fixture;
        fixture.SetTexts("1,0", "87,0", "", "");
        // The bytes are decoded as UTF-8 with their full length, so a zero byte inside stays in
        // the text rather than ending it.
        fixture.fields.originalSizeField->setText(
            QString::fromUtf8(row.typed.data(), static_cast<qsizetype>(row.typed.size())));
        ScaleState state;
        ComputeModelSize(state, fixture.fields);
        EXPECT_EQ(Text(fixture.fields.originalSizeField), row.originalSize);
        EXPECT_EQ(Text(fixture.fields.modelSizeField), row.modelSize);
    }
}

}  // namespace
