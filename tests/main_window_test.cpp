/*
 * Tests the calculator's main window through a CalculatorFixture that opens it in a scratch
 * folder. The kWidgets table gives each child's name, kind, geometry, initial text, tooltip and
 * horizontal alignment in the order the window lists its children, and the first test walks the
 * children against it row by row. Further tests compare button pictures with their files and check
 * the fixed window frame and focus movement by Tab and clicks. They also cover the conversion,
 * copy, paste and clear buttons, the log toggle, and shutdown, which saves the ratio read from the
 * scale fields. The window is driven with QTest clicks and keys, and results are read back through
 * helpers such as Text and FocusedChild.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <filesystem>
#include <vector>

#include "app/dispatch.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "files/calculation_log.h"

namespace {

// Picks the checks a row gets in the switch below: Button and Toggle rows must be PictureButtons,
// Field and ReadOnlyField rows QLineEdits, and Label rows QLabels; only Label rows are left out of
// the Tab cycle test.
enum class Kind { Button, Toggle, Field, ReadOnlyField, Label };

// A row's index is the widget's position among the window's QWidget children, so reordering the
// table or the window's construction breaks the first test.
struct WidgetRow {
    const char* name;
    Kind kind;
    QRect geometry;
    const char* text;  // a field's or label's initial text
    const char* tooltip;
    // Compared only after masking with Qt::AlignHorizontal_Mask, so vertical flags on the widget
    // do not matter; button rows leave it empty and it is never read for them.
    Qt::Alignment horizontal;
};

// clang-format off
const WidgetRow kWidgets[] = {
    {"logToggleButton",     Kind::Toggle,        {0, 0, 25, 25},    "",         "Speichern in Datei beginnen", {}},
    {"helpButton",          Kind::Button,        {180, 0, 25, 25},  "",         "Hilfe",                       {}},
    {"originalScaleField",  Kind::Field,         {45, 10, 50, 20},  "1,0",      "Original-Maßstab",            Qt::AlignLeft},
    {"ratioSeparator",      Kind::ReadOnlyField, {95, 10, 20, 20},  " : ",      "",                            Qt::AlignHCenter},
    {"modelScaleField",     Kind::Field,         {115, 10, 50, 20}, "87,0",     "Modell-Maßstab",              Qt::AlignLeft},
    {"originalLabel",       Kind::Label,         {10, 40, 75, 20},  "Original", "",                            Qt::AlignHCenter},
    {"originalSizeField",   Kind::Field,         {10, 60, 75, 20},  "",         "Original-Maß",                Qt::AlignHCenter},
    {"copyOriginalButton",  Kind::Button,        {10, 80, 25, 25},  "",         "Kopieren",                    {}},
    {"pasteOriginalButton", Kind::Button,        {35, 80, 25, 25},  "",         "Einfügen",                    {}},
    {"clearOriginalButton", Kind::Button,        {60, 80, 25, 25},  "",         "Löschen",                     {}},
    {"toOriginalButton",    Kind::Button,        {90, 45, 25, 25},  "",         "Original-Maß berechnen",      {}},
    {"toModelButton",       Kind::Button,        {90, 70, 25, 25},  "",         "Modell-Maß berechnen",        {}},
    {"modelLabel",          Kind::Label,         {120, 40, 75, 20}, "Modell",   "",                            Qt::AlignHCenter},
    {"modelSizeField",      Kind::Field,         {120, 60, 75, 20}, "",         "Modell-Maß",                  Qt::AlignHCenter},
    {"copyModelButton",     Kind::Button,        {120, 80, 25, 25}, "",         "Kopieren",                    {}},
    {"pasteModelButton",    Kind::Button,        {145, 80, 25, 25}, "",         "Einfügen",                    {}},
    {"clearModelButton",    Kind::Button,        {170, 80, 25, 25}, "",         "Löschen",                     {}},
};
// clang-format on

std::vector<QWidget*> ChildWidgetsInCreationOrder(const QWidget& window) {
    // Keeps only QWidget children, in the order children() returns them; non-widget children are
    // skipped, so they never shift the indexes the table relies on.
    std::vector<QWidget*> widgets;
    for (QObject* child : window.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            widgets.push_back(widget);
        }
    }
    return widgets;
}

// The count is asserted first so the indexed loop can read both the table and the vector without
// running past either.
TEST(MainWindow, HasItsSeventeenWidgetsInCreationOrder) {
    CalculatorFixture fixture;
    const std::vector<QWidget*> widgets = ChildWidgetsInCreationOrder(*fixture.window);
    ASSERT_EQ(widgets.size(), std::size(kWidgets));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const WidgetRow& row = kWidgets[i];
        SCOPED_TRACE(row.name);
        QWidget* widget = widgets[i];
        EXPECT_EQ(widget->objectName(), row.name);
        EXPECT_EQ(widget->geometry(), row.geometry);
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(row.tooltip));
        // What a screen reader calls each widget is checked against its own table in
        // accessibility_test.cpp.
        switch (row.kind) {
            case Kind::Button:
            case Kind::Toggle: {
                auto* button = qobject_cast<PictureButton*>(widget);
                ASSERT_NE(button, nullptr);
                // A Toggle row must be checkable and a Button row must not, so the log button
                // alone keeps a pressed state.
                EXPECT_EQ(button->isCheckable(), row.kind == Kind::Toggle);
                EXPECT_TRUE(button->text().isEmpty());
                EXPECT_FALSE(button->picture().isNull());
                break;
            }
            case Kind::Field:
            case Kind::ReadOnlyField: {
                auto* field = qobject_cast<QLineEdit*>(widget);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->text(), QString::fromUtf8(row.text));
                EXPECT_EQ(field->isReadOnly(), row.kind == Kind::ReadOnlyField);
                // For example originalSizeField must be centred while originalScaleField is
                // left-aligned; the ratio separator " : " is centred and read-only.
                EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, row.horizontal);
                // StrongFocus lets both Tab and a click reach a field, while labels stay NoFocus
                // and so never appear in the Tab cycle tested below.
                EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus);
                break;
            }
            case Kind::Label: {
                auto* label = qobject_cast<QLabel*>(widget);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), QString::fromUtf8(row.text));
                EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, row.horizontal);
                EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
                break;
            }
        }
    }
}

struct ButtonPictureRow {
    const char* name;
    const char* file;
};

// Which picture file each button shows; the log button shows list_active.bmp while logging.
// clang-format off
const ButtonPictureRow kButtonPictures[] = {
    {"logToggleButton",     "Assets/list.bmp"},
    {"helpButton",          "Assets/help.bmp"},
    {"copyOriginalButton",  "Assets/copy.bmp"},
    {"pasteOriginalButton", "Assets/paste.bmp"},
    {"clearOriginalButton", "Assets/delete.bmp"},
    {"toOriginalButton",    "Assets/arrow_left.bmp"},
    {"toModelButton",       "Assets/arrow_right.bmp"},
    {"copyModelButton",     "Assets/copy.bmp"},
    {"pasteModelButton",    "Assets/paste.bmp"},
    {"clearModelButton",    "Assets/delete.bmp"},
};
// clang-format on

TEST(MainWindow, EachButtonShowsThePictureFromItsFile) {
    // Buttons are found by object name; the copy, paste and delete pictures are shared by the two
    // button sets, so each pair is checked against the same file.
    CalculatorFixture fixture;
    for (const ButtonPictureRow& row : kButtonPictures) {
        SCOPED_TRACE(row.name);
        const auto* button = fixture.window->findChild<PictureButton*>(row.name);
        ASSERT_NE(button, nullptr);
        const QImage expected = PixelsOfFile(row.file);
        ASSERT_FALSE(expected.isNull()) << "cannot read " << row.file;
        EXPECT_EQ(PixelsOf(button->picture()), expected);
    }
}

TEST(MainWindow, IsAFixedWindowWithACloseBoxOnly) {
    CalculatorFixture fixture;
    MainWindow& window = *fixture.window;
    // VANTRELO_VERSION is the project's version in CMake, handed to app_core and its tests.
    EXPECT_EQ(window.windowTitle(), QString("Vantrelo " VANTRELO_VERSION));
    // A 205 × 120 size with equal minimum and maximum sizes leaves the user no way to resize the
    // window.
    EXPECT_EQ(window.size(), QSize(205, 120));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.pos(), QPoint(300, 300));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Without it Qt gives the window a sizing border on Windows, fixed size or not.
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // Tooltips are shown even while the window is not the active one.
    EXPECT_TRUE(window.testAttribute(Qt::WA_AlwaysShowToolTips));
}

TEST(MainWindow, ShowsTheLoadedRatio) {
    ScopedWorkingDirectory folder;
    // A settings file holding the ratio 1 : 160; the fields show each number with one decimal and
    // a decimal comma, as "1,0" and "160,0".
    WriteFileBytes("Assets/Korvane.ini", SettingsBytes("1", "160"));
    Calculator calculator;
    OpenCalculator(calculator);
    EXPECT_EQ(Text(calculator.window->originalScaleField), "1,0");
    EXPECT_EQ(Text(calculator.window->modelScaleField), "160,0");
}

TEST(MainWindowFocus, NoWidgetHasTheFocusAtStart) {
    CalculatorFixture fixture;
    EXPECT_EQ(FocusedChild(*fixture.window), nullptr);
}

TEST(MainWindowFocus, TabCyclesThroughButtonsAndFieldsInCreationOrder) {
    CalculatorFixture fixture;
    std::vector<QString> focusable;
    for (const WidgetRow& row : kWidgets) {
        if (row.kind != Kind::Label) {
            focusable.push_back(row.name);
        }
    }
    // Fifteen is the seventeen rows minus the two labels.
    ASSERT_EQ(focusable.size(), 15u);
    // Two rounds, so that the wrap from the last to the first widget is taken too.
    for (std::size_t step = 0; step < 2 * focusable.size(); ++step) {
        // The first press starts from no focus and must land on logToggleButton, the first in
        // creation order; step 15 checks the wrap back to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(FocusedChild(*fixture.window), nullptr);
        EXPECT_EQ(FocusedChild(*fixture.window)->objectName(), focusable[step % focusable.size()]);
    }
}

TEST(MainWindowFocus, ShiftTabFromNowhereGoesToTheLastButtonAndWrapsBack) {
    CalculatorFixture fixture;
    // From no focus, Shift+Tab goes to the last focusable widget, clearModelButton, and a Tab from
    // there wraps forward to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedChild(*fixture.window), fixture.window->clearModelButton);
    QTest::keyClick(fixture.window->clearModelButton, Qt::Key_Tab);
    EXPECT_EQ(FocusedChild(*fixture.window), fixture.window->logToggleButton);
    QTest::keyClick(fixture.window->logToggleButton, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedChild(*fixture.window), fixture.window->clearModelButton);
}

TEST(MainWindowFocus, AClickOnAnyButtonGivesItTheFocus) {
    CalculatorFixture fixture;
    MainWindow& w = *fixture.window;
    // The clear buttons move the focus to their field (see CopyPasteAndClearTheSizeFields), and
    // the log and help buttons open another window, so they are left out here.
    for (PictureButton* button : {w.copyOriginalButton, w.pasteOriginalButton, w.toOriginalButton,
                                  w.toModelButton, w.copyModelButton, w.pasteModelButton}) {
        SCOPED_TRACE(button->objectName().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(FocusedChild(w), button);
    }
}

// The focused field is set before another window takes the activation, and it must be the focused
// child again once the main window is reactivated.
TEST(MainWindowFocus, ComesBackToTheSameWidgetAfterAnotherWindowWasActive) {
    CalculatorFixture fixture;
    fixture.window->modelScaleField->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    fixture.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.window));
    EXPECT_EQ(FocusedChild(*fixture.window), fixture.window->modelScaleField);
}

TEST(MainWindowButtons, ConvertInBothDirections) {
    CalculatorFixture fixture;
    MainWindow& w = *fixture.window;
    w.originalSizeField->setText("250");
    QTest::mouseClick(w.toModelButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.modelSizeField), "2,87");
    QTest::mouseClick(w.toOriginalButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.originalSizeField), "249,69");
}

// Copying "-12,5" rewrites the field as "12,50", with the sign dropped and two decimals, and puts
// that same text on the clipboard; pasting "1" gives "1,00". Clearing empties a field and moves
// the focus into it.
TEST(MainWindowButtons, CopyPasteAndClearTheSizeFields) {
    CalculatorFixture fixture;
    MainWindow& w = *fixture.window;
    w.originalSizeField->setText("-12,5");
    w.modelSizeField->setText("7");
    QTest::mouseClick(w.copyOriginalButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.originalSizeField), "12,50");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12,50");
    QGuiApplication::clipboard()->setText("3,25");
    QTest::mouseClick(w.pasteModelButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.modelSizeField), "3,25");
    QTest::mouseClick(w.copyModelButton, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "3,25");
    QGuiApplication::clipboard()->setText("1");
    QTest::mouseClick(w.pasteOriginalButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.originalSizeField), "1,00");
    QTest::mouseClick(w.clearOriginalButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.originalSizeField), "");
    EXPECT_EQ(FocusedChild(w), w.originalSizeField);
    QTest::mouseClick(w.clearModelButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.modelSizeField), "");
    EXPECT_EQ(FocusedChild(w), w.modelSizeField);
}

// 870 / 87 gives "10,00" with no pictures loaded, and Escape in a size field still clears it.
TEST(MainWindowButtons, WorkWithoutAnyPicture) {
    CalculatorFixture fixture(/*withPictures=*/false);
    MainWindow& w = *fixture.window;
    EXPECT_TRUE(w.toModelButton->picture().isNull());
    w.originalSizeField->setText("870");
    QTest::mouseClick(w.toModelButton, Qt::LeftButton);
    EXPECT_EQ(Text(w.modelSizeField), "10,00");
    w.modelSizeField->setFocus();
    QTest::keyClick(w.modelSizeField, Qt::Key_Escape);
    EXPECT_EQ(Text(w.modelSizeField), "");
}

TEST(LogToggle, TwoPressesStartAndStopALog) {
    CalculatorFixture fixture;
    MainWindow& w = *fixture.window;
    // Saved before the first press so that the second press can be checked to restore this exact
    // picture.
    const QPixmap closedPicture = w.logToggleButton->picture();
    // Starting a log shows a notice, which is answered in advance here.
    AnswerNextNotice([](QMessageBox&) {});
    QTest::mouseClick(w.logToggleButton, Qt::LeftButton);
    EXPECT_TRUE(IsLogging(fixture.calculator.log));
    EXPECT_EQ(w.logToggleButton->toolTip(), "Speichern in Datei beenden");
    EXPECT_TRUE(w.logToggleButton->isChecked());
    EXPECT_EQ(PixelsOf(w.logToggleButton->picture()), PixelsOfFile("Assets/list_active.bmp"));
    // The window is activated again once the notice has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FocusedChild(w) == w.logToggleButton; }))
        << "the focus is back after the notice";

    // The second press stops the log and brings back the tooltip, the raised state and the first
    // picture.
    QTest::mouseClick(w.logToggleButton, Qt::LeftButton);
    EXPECT_FALSE(IsLogging(fixture.calculator.log));
    EXPECT_EQ(w.logToggleButton->toolTip(), "Speichern in Datei beginnen");
    EXPECT_FALSE(w.logToggleButton->isChecked());
    EXPECT_EQ(w.logToggleButton->picture().toImage(), closedPicture.toImage());
}

// With the working folder removed, the log file cannot be created, so the toggle must stay
// unchecked and keep its start tooltip.
TEST(LogToggle, AFailedStartLeavesTheButtonRaisedAndTheLogClosed) {
    CalculatorFixture fixture;
    MainWindow& w = *fixture.window;
    // No file can be created in a folder that no longer exists, not even by root.
    std::filesystem::remove_all(fixture.folder.path());
    QTest::mouseClick(w.logToggleButton, Qt::LeftButton);
    EXPECT_FALSE(IsLogging(fixture.calculator.log));
    EXPECT_FALSE(w.logToggleButton->isChecked());
    EXPECT_EQ(w.logToggleButton->toolTip(), "Speichern in Datei beginnen");
}

// Uses a bare Calculator opened by OpenCalculator rather than the fixture, so the test can see
// ShutDown close the log and reset calculator.window to null.
TEST(ShutDown, ClosesTheLogAndSavesTheRatioFromTheFields) {
    ScopedWorkingDirectory folder;
    folder.CopyPictures();
    Calculator calculator;
    OpenCalculator(calculator);
    calculator.window->show();
    AnswerNextNotice([](QMessageBox&) {});
    ToggleLog(calculator);
    ASSERT_TRUE(IsLogging(calculator.log));
    calculator.window->modelScaleField->setText("160");
    ShutDown(calculator);
    EXPECT_FALSE(IsLogging(calculator.log));
    EXPECT_EQ(calculator.window, nullptr);
    // The ratio comes from the fields: the original field still shows the default "1,0" and is
    // saved as "1", next to the typed "160".
    EXPECT_EQ(ReadFileBytes("Assets/Korvane.ini"), SettingsBytes("1", "160"));
}

// What each scale field shows is what is saved, read as a conversion reads it, whatever the last
// conversion left in the state; the sizes are neither saved nor taken from their fields.
TEST(ShutDown, SavesTheRatioAsTheScaleFieldsShowIt) {
    // Each case holds the texts typed into both scale fields and the lines expected for them in
    // the settings file.
    struct Case {
        const char* name;
        const char* originalText;
        const char* modelText;
        const char* originalLine;
        // For example "1,6" is read as the float nearest 1.6 and written with ten decimals as
        // "1.6000000238"; "1e39" lies beyond the float range and is saved as "+Infinity"; "-2"
        // loses its sign, and an empty field or "abc" saves "0".
        const char* modelLine;
    };
    // clang-format off
    const Case cases[] = {
        {"typed, not converted", "22,5", "87",    "22.5",         "87"},
        {"point accepted",       "22.5", "160,0", "22.5",         "160"},
        {"float digits",         "1,6",  "87,0",  "1.6000000238", "87"},
        {"sign cleared",         "-2",   "-87",   "2",            "87"},
        {"no number",            "",     "abc",   "0",            "0"},
        {"words",                "1e39", "nan",   "+Infinity",    "NaN"},
    };
    // clang-format on
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CalculatorFixture fixture;
        // The state is preset to 5, 6, 7 and 8 so that a ratio taken from the state, rather than
        // from the fields, would show up in the file.
        fixture.calculator.scale = ScaleState{5.0f, 6.0f, 7.0f, 8.0f};
        fixture.window->originalScaleField->setText(QString::fromUtf8(row.originalText));
        fixture.window->modelScaleField->setText(QString::fromUtf8(row.modelText));
        fixture.window->originalSizeField->setText("250");
        ShutDown(fixture.calculator);
        EXPECT_EQ(ReadFileBytes("Assets/Korvane.ini"),
                  SettingsBytes(row.originalLine, row.modelLine));
        // The 250 typed into the size field does not reach the state: both sizes keep their preset
        // values after shutdown.
        EXPECT_EQ(fixture.calculator.scale.originalSize, 7.0f);
        EXPECT_EQ(fixture.calculator.scale.modelSize, 8.0f);
    }
}

}  // namespace
