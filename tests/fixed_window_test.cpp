#include "app/fixed_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/toolkit_settings.h"
#include "app_test_support.h"

namespace {

struct PlaceCase {
    const char* name;
    QRect available;
    QSize outer;
    QPoint place;
    QPoint expected;
};

// An area of 1280 x 696 below a task bar of 24 at the top, as a screen at 200 % gives.
constexpr QRect kArea{0, 24, 1280, 696};

// clang-format off
const PlaceCase kPlaceCases[] = {
    {"fits",                            kArea, {309, 455}, {320, 240}, {320, 240}},
    {"ends on the bottom edge",         kArea, {309, 455}, {320, 265}, {320, 265}},
    {"one pixel past the bottom edge",  kArea, {309, 455}, {320, 266}, {320, 265}},
    {"far past the bottom edge",        kArea, {309, 455}, {320, 640}, {320, 265}},
    {"ends on the right edge",          kArea, {309, 455}, {971, 100}, {971, 100}},
    {"one pixel past the right edge",   kArea, {309, 455}, {972, 100}, {971, 100}},
    {"above the area",                  kArea, {309, 455}, {320, 0},   {320, 24}},
    {"left of the area",                kArea, {309, 455}, {-5, 100},  {0, 100}},
    {"taller than the area",            kArea, {309, 900}, {320, 320}, {320, 24}},
    {"wider and taller than the area",  kArea, {1400, 900}, {320, 320}, {0, 24}},
};
// clang-format on

TEST(PlaceInside, KeepsThePlaceWhereTheWindowFitsAndMovesItJustEnoughWhereItDoesNot) {
    for (const PlaceCase& row : kPlaceCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PlaceInside(row.available, row.outer, row.place), row.expected);
    }
}

struct SeenWindow {
    const char* name;
    QPoint place;  // where the window is asked for
    QRect frame;   // where it is, with its frame
    qreal scale = 0;
};

SeenWindow Seen(const char* name, QPoint place, const QWidget& window) {
    return {name, place, window.frameGeometry(), window.devicePixelRatio()};
}

// Run on a screen of 2560 x 1440 pixels at 100 % and at 175 % (a whole factor of 2: 1280 x 720
// of the program's pixels). The help window at (320, 320) with its 425 rows runs past the bottom
// at 175 % only.
TEST(FixedWindows, LieInsideTheScreenAtTheirPlacesWhereTheyFit) {
    CalculatorFixture fixture;
    std::vector<SeenWindow> seen{Seen("main window", {300, 300}, *fixture.window)};
    WhenWindowShown("Hilfe", [&](QWidget& help) {
        seen.push_back(Seen("help window", {320, 320}, help));
        help.close();
    });
    QTest::mouseClick(fixture.window->helpButton, Qt::LeftButton);
    ASSERT_EQ(seen.size(), 2u);

    const QRect available = fixture.window->screen()->availableGeometry();
    for (const SeenWindow& window : seen) {
        SCOPED_TRACE(window.name);
        EXPECT_TRUE(available.contains(window.frame)) << "the frame runs past the screen";
        const bool fitsAtItsPlace = available.contains(QRect(window.place, window.frame.size()));
        if (fitsAtItsPlace) {
            EXPECT_EQ(window.frame.topLeft(), window.place);
        } else {
            EXPECT_EQ(window.frame.x(), window.place.x()) << "it fits across: only moved up";
            EXPECT_EQ(window.frame.bottom(), available.bottom()) << "moved no further than needed";
        }
        // The control: the case of a window moved is really met here.
        const bool movedAtThisScale = window.scale == 2 && window.place == QPoint(320, 320);
        EXPECT_EQ(fitsAtItsPlace, !movedAtThisScale) << "scale " << window.scale;
    }
}

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenScreen(VANTRELO_SOURCE_DIR "/tests/offscreen-1440.json");
    UseWholeScreenScaling();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
