#include "conversion/fields/number_fields.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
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

// Every operation that blinks, with the field it changes.
std::vector<BlinkCase> BlinkCases() {
    // clang-format off
    return {
        {"copy",                  [](ScaleState&, const NumberFields& f) { CopyField(*f.modelScaleField); },        &NumberFields::modelScaleField},
        {"paste, scale decimals", [](ScaleState&, const NumberFields& f) { PasteField(*f.originalScaleField, 1); }, &NumberFields::originalScaleField},
        {"paste, size decimals",  [](ScaleState&, const NumberFields& f) { PasteField(*f.modelSizeField, 2); },     &NumberFields::modelSizeField},
        {"clear",                 [](ScaleState&, const NumberFields& f) { ClearField(*f.originalSizeField); },     &NumberFields::originalSizeField},
        {"to the model size",     [](ScaleState& s, const NumberFields& f) { ComputeModelSize(s, f); },             &NumberFields::modelSizeField},
        {"to the original size",  [](ScaleState& s, const NumberFields& f) { ComputeOriginalSize(s, f); },          &NumberFields::originalSizeField},
    };
    // clang-format on
}

// Each operation hides exactly the field it changes, for one pause of 100 ms, so that the user
// sees that field change; the others stay in view.
TEST(FieldBlink, EachOperationPausesOnceWithItsFieldHidden) {
    for (const BlinkCase& row : BlinkCases()) {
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

// Whether the window's area shows nothing but the window's background, as drawn: the offscreen
// platform hands out the window's backing store, which holds what was last painted, not what the
// widgets would paint now.
bool ShowsOnlyBackground(const QWidget& window, const QRect& area) {
    const QImage drawn =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = window.palette().color(QPalette::Window).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (drawn.pixel(x, y) != background) {
                return false;
            }
        }
    }
    return true;
}

// Qt paints nothing while the thread sleeps: the person sees the blink only if the gap has been
// drawn before the pause begins.
TEST(FieldBlink, TheGapIsDrawnBeforeThePause) {
    for (const BlinkCase& row : BlinkCases()) {
        SCOPED_TRACE(row.name);
        FieldsFixture fixture;
        fixture.SetTexts("1,0", "87,0", "1000", "10");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.window));
        const QRect area = (fixture.fields.*row.blinkingField)->geometry();
        // The control: once painted, the field's area shows the field, so the check can fail.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ShowsOnlyBackground(fixture.window, area); }));
        std::vector<bool> gapDrawn;
        const FieldPause previous =
            SetFieldPauseForTesting([&](const QLineEdit&, std::chrono::milliseconds) {
                gapDrawn.push_back(ShowsOnlyBackground(fixture.window, area));
            });
        ScaleState state;
        row.operation(state, fixture.fields);
        SetFieldPauseForTesting(previous);
        EXPECT_EQ(gapDrawn, std::vector<bool>{true});
    }
}

}  // namespace
