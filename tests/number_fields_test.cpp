#include "conversion/fields/number_fields.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <chrono>
#include <functional>
#include <vector>

#include "conversion/fields/field_clipboard.h"
#include "conversion/fields/scale_conversion.h"
#include "conversion/numbers/scale_state.h"
#include "widget_test_support.h"

namespace {

using namespace std::chrono_literals;

struct BlinkCase {
    const char* name;
    std::function<void(ScaleState&, const NumberFields&)> operation;
    QLineEdit* NumberFields::*blinkingField;
};

// Each operation hides exactly the field it changes, for one pause of 100 ms, so that the user
// sees that field change; the others stay in view.
TEST(FieldBlink, EachOperationPausesOnceWithItsFieldHidden) {
    // clang-format off
    const BlinkCase cases[] = {
        {"copy",                  [](ScaleState&, const NumberFields& f) { CopyField(*f.modelScaleField); },        &NumberFields::modelScaleField},
        {"paste, scale decimals", [](ScaleState&, const NumberFields& f) { PasteField(*f.originalScaleField, 1); }, &NumberFields::originalScaleField},
        {"paste, size decimals",  [](ScaleState&, const NumberFields& f) { PasteField(*f.modelSizeField, 2); },     &NumberFields::modelSizeField},
        {"clear",                 [](ScaleState&, const NumberFields& f) { ClearField(*f.originalSizeField); },     &NumberFields::originalSizeField},
        {"to the model size",     [](ScaleState& s, const NumberFields& f) { ComputeModelSize(s, f); },             &NumberFields::modelSizeField},
        {"to the original size",  [](ScaleState& s, const NumberFields& f) { ComputeOriginalSize(s, f); },          &NumberFields::originalSizeField},
    };
    // clang-format on
    for (const BlinkCase& row : cases) {
        SCOPED_TRACE(row.name);
        FieldsFixture fixture;
        fixture.SetTexts("1,0", "87,0", "1000", "10");
        const QLineEdit* blinking = fixture.fields.*row.blinkingField;
        std::vector<bool> expectedVisible;
        for (const QLineEdit* each : fixture.fields.InReadingOrder()) {
            expectedVisible.push_back(each != blinking);
        }
        ScaleState state;
        {
            const RecordedFieldPauses recorded(fixture.fields);
            row.operation(state, fixture.fields);
            ASSERT_EQ(recorded.pauses.size(), 1u);
            EXPECT_EQ(recorded.pauses[0].field, blinking);
            EXPECT_EQ(recorded.pauses[0].length, 100ms);
            EXPECT_EQ(recorded.pauses[0].visibleInReadingOrder, expectedVisible);
        }
        EXPECT_TRUE(blinking->isVisible()) << "shown again after the pause";
    }
}

}  // namespace
