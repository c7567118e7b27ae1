/*
 * Drives the main window's shortcut keys through QTest and checks the four number fields, the
 * ratio separator and the system clipboard afterwards. The table test builds a fresh
 * CalculatorFixture for each row and resets the size fields and the global clipboard, so rows do
 * not depend on each other or on their order. The other tests cover Return never reaching a
 * field's returnPressed signal, ordinary editing keys passing through, the shortcuts doing nothing
 * while another window is active, and Escape inside an open context menu.
 */
#include "app/shortcut_filter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app_test_support.h"

// The shortcut keys are taken by an application-wide filter before the focused field sees
// them, and only while the main window is the active window.
namespace {

// One key press and everything it should leave behind. The expected texts show how each shortcut
// rewrites the field: "copy scale" turns "1,0" into "1,00" and puts the same "1,00" on the
// clipboard.
struct ShortcutCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* focus;        // objectName of the focused widget, or "" for none
    const char* expected[4];  // the four number fields afterwards
    const char* clipboard;    // afterwards
};

// Before each row: 1,0 : 87,0, "250" and "2,87" in the size fields, "12,5" on the clipboard.
// clang-format off
const ShortcutCase kShortcuts[] = {
    {"copy scale",        Qt::Key_C, Qt::ControlModifier, "originalScaleField", {"1,00", "87,0", "250", "2,87"}, "1,00"},
    {"copy model scale",  Qt::Key_C, Qt::ControlModifier, "modelScaleField",    {"1,0", "87,00", "250", "2,87"}, "87,00"},
    {"copy size",         Qt::Key_C, Qt::ControlModifier, "originalSizeField",  {"1,0", "87,0", "250,00", "2,87"}, "250,00"},
    {"copy model size",   Qt::Key_C, Qt::ControlModifier, "modelSizeField",     {"1,0", "87,0", "250", "2,87"}, "2,87"},
    {"paste scale",       Qt::Key_V, Qt::ControlModifier, "originalScaleField", {"12,5", "87,0", "250", "2,87"}, "12,5"},
    {"paste model scale", Qt::Key_V, Qt::ControlModifier, "modelScaleField",    {"1,0", "12,5", "250", "2,87"}, "12,5"},
    {"paste size",        Qt::Key_V, Qt::ControlModifier, "originalSizeField",  {"1,0", "87,0", "12,50", "2,87"}, "12,5"},
    {"paste model size",  Qt::Key_V, Qt::ControlModifier, "modelSizeField",     {"1,0", "87,0", "250", "12,50"}, "12,5"},
    {"return in scale",   Qt::Key_Return, Qt::NoModifier, "originalScaleField", {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"return in model scale", Qt::Key_Return, Qt::NoModifier, "modelScaleField", {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"return to model",   Qt::Key_Return, Qt::NoModifier, "originalSizeField",  {"1,0", "87,0", "250,00", "2,87"}, "12,5"},
    {"return to original", Qt::Key_Return, Qt::NoModifier, "modelSizeField",    {"1,0", "87,0", "249,69", "2,87"}, "12,5"},
    {"keypad enter",      Qt::Key_Enter, Qt::KeypadModifier, "modelSizeField",  {"1,0", "87,0", "249,69", "2,87"}, "12,5"},
    {"clear scale",       Qt::Key_Escape, Qt::NoModifier, "originalScaleField", {"", "87,0", "250", "2,87"}, "12,5"},
    {"clear model scale", Qt::Key_Escape, Qt::NoModifier, "modelScaleField",    {"1,0", "", "250", "2,87"}, "12,5"},
    {"clear size",        Qt::Key_Escape, Qt::NoModifier, "originalSizeField",  {"1,0", "87,0", "", "2,87"}, "12,5"},
    {"clear model size",  Qt::Key_Escape, Qt::NoModifier, "modelSizeField",     {"1,0", "87,0", "250", ""}, "12,5"},
    // With the focus anywhere but in a number field, nothing happens.
    {"copy in separator", Qt::Key_C, Qt::ControlModifier, "ratioSeparator",     {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"paste in separator", Qt::Key_V, Qt::ControlModifier, "ratioSeparator",    {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"return in separator", Qt::Key_Return, Qt::NoModifier, "ratioSeparator",   {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"escape in separator", Qt::Key_Escape, Qt::NoModifier, "ratioSeparator",   {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"copy on a button",  Qt::Key_C, Qt::ControlModifier, "toModelButton",      {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"return on a button", Qt::Key_Return, Qt::NoModifier, "toModelButton",     {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"escape on a button", Qt::Key_Escape, Qt::NoModifier, "copyModelButton",   {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"copy with no focus", Qt::Key_C, Qt::ControlModifier, "",                  {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"paste with no focus", Qt::Key_V, Qt::ControlModifier, "",                 {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"return with no focus", Qt::Key_Return, Qt::NoModifier, "",                {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"escape with no focus", Qt::Key_Escape, Qt::NoModifier, "",                {"1,0", "87,0", "250", "2,87"}, "12,5"},
    // Only exactly the shortcut's modifiers count.
    {"ctrl shift c",      Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "originalSizeField", {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"ctrl shift v",      Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "originalSizeField", {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"shift return",      Qt::Key_Return, Qt::ShiftModifier, "originalSizeField", {"1,0", "87,0", "250", "2,87"}, "12,5"},
    {"ctrl escape",       Qt::Key_Escape, Qt::ControlModifier, "originalSizeField", {"1,0", "87,0", "250", "2,87"}, "12,5"},
};
// clang-format on

TEST(MainWindowShortcuts, ActOnTheFocusedNumberFieldOnly) {
    // A failed ASSERT inside this loop returns from the whole test, so the rows after it are not
    // run.
    for (const ShortcutCase& row : kShortcuts) {
        SCOPED_TRACE(row.name);
        CalculatorFixture fixture;
        MainWindow& w = *fixture.window;
        w.originalSizeField->setText("250");
        w.modelSizeField->setText("2,87");
        // The clipboard is shared by the whole application, so it is set again for every row.
        QGuiApplication::clipboard()->setText("12,5");
        // With no field named, the keys go to the main window itself, which leaves nothing focused
        // to act on.
        QWidget* target = &w;
        // An empty name is tested through its first character.
        if (*row.focus != '\0') {
            target = w.findChild<QWidget*>(row.focus);
            ASSERT_NE(target, nullptr);
            target->setFocus();
        }
        QTest::keyClick(target, row.key, row.modifiers);
        // All four fields are compared so that a shortcut touching the wrong field is caught. For
        // example, Return in the model size field computes 2,87 × 87 / 1 = 249,69 into the
        // original size. Return in the original size field gives 250 / 87 ≈ 2,87, so the model
        // size keeps its text, while the source field is rewritten as "250,00".
        EXPECT_EQ(FieldTexts(w.Fields()),
                  (std::vector<std::string>{row.expected[0], row.expected[1], row.expected[2],
                                            row.expected[3]}));
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row.clipboard);
        // The separator label must stay as it is even when it holds the focus and receives the
        // key.
        EXPECT_EQ(Text(w.ratioSeparator), " : ");
        if (*row.focus != '\0') {
            // Only checked when a widget was focused; with none there is no focus to keep.
            EXPECT_EQ(FocusedChild(w), target) << "the focus stays where it was";
        }
    }
}

TEST(MainWindowShortcuts, ReturnNeverReachesAField) {
    CalculatorFixture fixture;
    int returns = 0;
    for (QLineEdit* field : fixture.window->Fields().InReadingOrder()) {
        // The field is the connection's context, so the connection goes away with the field. The
        // counter is captured by reference and outlives every field.
        QObject::connect(field, &QLineEdit::returnPressed, field, [&returns] { ++returns; });
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }
    // A count of zero means the filter consumed Return in every field.
    EXPECT_EQ(returns, 0);
}

TEST(MainWindowShortcuts, OtherKeysWorkInTheFieldsAsUsual) {
    CalculatorFixture fixture;
    QLineEdit* field = fixture.window->originalSizeField;
    field->setFocus();
    // Typing and Backspace must pass through untouched, so the "x" is typed and then erased.
    QTest::keyClicks(field, "12,5x");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(Text(field), "12,5");
    // Ctrl+A is not one of the shortcuts and must keep its usual select-all.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), "12,5");
}

TEST(MainWindowShortcuts, DoNothingWhileAnotherWindowIsActive) {
    CalculatorFixture fixture;
    fixture.window->originalSizeField->setText("250");
    fixture.window->originalSizeField->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    // Without waiting, activation could still be pending when the key is sent, and the result
    // would depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The key is sent straight to the field, so only the active-window check can keep Escape from
    // clearing it.
    QTest::keyClick(fixture.window->originalSizeField, Qt::Key_Escape);
    EXPECT_EQ(Text(fixture.window->originalSizeField), "250");
}

TEST(MainWindowShortcuts, AnOpenContextMenuKeepsItsEscape) {
    CalculatorFixture fixture;
    QLineEdit* field = fixture.window->originalSizeField;
    field->setText("250");
    field->setFocus();
    bool menuWasOpen = false;
    // The menu runs its own loop; Escape is pressed from inside it, where it must close the
    // menu and leave the field alone.
    QTimer::singleShot(0, field, [&menuWasOpen] {
        // The timer fires inside the menu's own loop, once exec has shown it, so the active popup
        // is the menu.
        QWidget* menu = QApplication::activePopupWidget();
        menuWasOpen = menu != nullptr;
        if (menu != nullptr) {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    // The caller owns the menu that createStandardContextMenu returns; the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    // Blocks until the Escape sent from the timer closes the menu.
    menu->exec(field->mapToGlobal(QPoint(5, 5)));
    // Without this check, an unchanged field could simply mean that no menu ever received the key.
    EXPECT_TRUE(menuWasOpen);
    EXPECT_EQ(Text(field), "250");
}

}  // namespace
