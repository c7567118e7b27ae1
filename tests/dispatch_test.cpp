/*
 * Checks how key presses and clicks reach the calculator. RecognisedShortcut maps a QKeyEvent to a
 * ShortcutId only when its modifiers are exactly the shortcut's own, with the keypad flag on Enter
 * counting as part of it. Held Alt or Meta leaves the fields unchanged. Each of the four ways to
 * convert, run in a fresh CalculatorFixture with a log open, must add its row to the log file.
 */
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "files/calculation_log.h"

namespace {

// expected is nullopt for a press that is no shortcut.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<ShortcutId> expected;
};

// clang-format off
const KeyCase kKeys[] = {
    {"ctrl c",          Qt::Key_C,      Qt::ControlModifier,                     ShortcutId::CopyNumber},
    {"ctrl v",          Qt::Key_V,      Qt::ControlModifier,                     ShortcutId::PasteNumber},
    {"return",          Qt::Key_Return, Qt::NoModifier,                          ShortcutId::Compute},
    {"keypad enter",    Qt::Key_Enter,  Qt::KeypadModifier,                      ShortcutId::Compute},
    {"escape",          Qt::Key_Escape, Qt::NoModifier,                          ShortcutId::ClearNumber},
    // Any further modifier makes it another key.
    {"ctrl shift c",    Qt::Key_C,      Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
    {"ctrl alt c",      Qt::Key_C,      Qt::ControlModifier | Qt::AltModifier,   std::nullopt},
    {"ctrl meta v",     Qt::Key_V,      Qt::ControlModifier | Qt::MetaModifier,  std::nullopt},
    {"alt return",      Qt::Key_Return, Qt::AltModifier,                         std::nullopt},
    {"meta return",     Qt::Key_Return, Qt::MetaModifier,                        std::nullopt},
    {"alt escape",      Qt::Key_Escape, Qt::AltModifier,                         std::nullopt},
    {"meta escape",     Qt::Key_Escape, Qt::MetaModifier,                        std::nullopt},
    {"shift return",    Qt::Key_Return, Qt::ShiftModifier,                       std::nullopt},
    // And without its modifier, or with another one instead, too.
    {"c alone",         Qt::Key_C,      Qt::NoModifier,                          std::nullopt},
    {"alt c",           Qt::Key_C,      Qt::AltModifier,                         std::nullopt},
    {"meta v",          Qt::Key_V,      Qt::MetaModifier,                        std::nullopt},
    {"ctrl return",     Qt::Key_Return, Qt::ControlModifier,                     std::nullopt},
    {"ctrl x",          Qt::Key_X,      Qt::ControlModifier,                     std::nullopt},
};
// clang-format on

TEST(RecognisedShortcut, OnlyWithExactlyItsModifiers) {
    for (const KeyCase& row : kKeys) {
        SCOPED_TRACE(row.name);
        // The event is built but not sent to any widget, so only the mapping is checked.
        const QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
        EXPECT_EQ(RecognisedShortcut(press), row.expected);
    }
}

// Alt and Meta reach the window too: a shortcut with either held leaves the fields alone.
TEST(RecognisedShortcut, AltOrMetaHeldInAFieldChangesNothing) {
    // Each modifier gets a fresh fixture, so nothing one pass changes reaches the next.
    for (const Qt::KeyboardModifier extra : {Qt::AltModifier, Qt::MetaModifier}) {
        SCOPED_TRACE(extra);
        CalculatorFixture fixture;
        MainWindow& w = *fixture.window;
        w.originalSizeField->setText("250");
        w.originalSizeField->setFocus();
        // Without the modifier, Escape would empty the field and Return would convert into the
        // model size field; the checks below see neither.
        QTest::keyClick(w.originalSizeField, Qt::Key_Escape, extra);
        QTest::keyClick(w.originalSizeField, Qt::Key_Return, extra);
        EXPECT_EQ(Text(w.originalSizeField), "250");
        EXPECT_EQ(Text(w.modelSizeField), "");
    }
}

// trigger runs one conversion on the window; expectedRow is the tab-separated row it should add to
// the log, without its line end.
struct ConversionTrigger {
    const char* name;
    void (*trigger)(MainWindow&);
    const char* expectedRow;
};

void ClickToModel(MainWindow& w) {
    QTest::mouseClick(w.toModelButton, Qt::LeftButton);
}
void ClickToOriginal(MainWindow& w) {
    QTest::mouseClick(w.toOriginalButton, Qt::LeftButton);
}
// The field is focused first, as it is when a person presses Return in it.
void ReturnInOriginalSize(MainWindow& w) {
    w.originalSizeField->setFocus();
    QTest::keyClick(w.originalSizeField, Qt::Key_Return);
}
void ReturnInModelSize(MainWindow& w) {
    w.modelSizeField->setFocus();
    QTest::keyClick(w.modelSizeField, Qt::Key_Return);
}

// Before each: 1 : 87, "250" and "2,87" in the size fields, a log open.
// clang-format off
const ConversionTrigger kConversionTriggers[] = {
    {"to model button",          ClickToModel,         "1,0\t87,0\t250,00\t2,87"},
    {"to original button",       ClickToOriginal,      "1,0\t87,0\t249,69\t2,87"},
    {"return in original size",  ReturnInOriginalSize, "1,0\t87,0\t250,00\t2,87"},
    {"return in model size",     ReturnInModelSize,    "1,0\t87,0\t249,69\t2,87"},
};
// clang-format on

TEST(Dispatch, EveryConversionWritesItsRowIntoAnOpenLog) {
    // At 1 : 87, converting 250 to the model gives 250 / 87 = 2,8736, shown as 2,87; the other
    // way, 2,87 * 87 = 249,69 replaces the original size, so the two rows that convert to the
    // original show 249,69.
    for (const ConversionTrigger& row : kConversionTriggers) {
        SCOPED_TRACE(row.name);
        CalculatorFixture fixture;
        MainWindow& w = *fixture.window;
        // The notice shown when the log starts is answered with a handler that does nothing.
        AnswerNextNotice([](QMessageBox&) {});
        ToggleLog(fixture.calculator);
        ASSERT_TRUE(IsLogging(fixture.calculator.log));
        // The window is activated again once the notice has gone; keys count only then.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.originalSizeField->setText("250");
        w.modelSizeField->setText("2,87");
        row.trigger(w);
        // The log is stopped before its bytes are read, and the folder must then hold exactly one
        // log.
        StopLogging(fixture.calculator.log);
        const std::vector<std::string> logs = LogFilesHere();
        ASSERT_EQ(logs.size(), 1u);
        const std::string header = LogHeaderBytes();
        // The file must be the header followed by the one row, ended by CR LF.
        EXPECT_EQ(ReadFileBytes(logs[0]), header + row.expectedRow + "\r\n");
    }
}

}  // namespace
