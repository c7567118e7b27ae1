#include "app/log_notice.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <vector>

#include "app_test_support.h"

namespace {

TEST(LogNotice, HasItsTitleTextAndOneOkButton) {
    TwoFieldWindow owner;
    bool shown = false;
    AnswerNextNotice([&](QMessageBox& notice) {
        shown = true;
        EXPECT_EQ(notice.windowTitle(), "Hinweis");
        EXPECT_EQ(notice.text(),
                  "Die Berechnungen werden in der Datei \n     Liste_2025-03-03_19-05-09.csv\n"
                  "gespeichert.");
        std::vector<QMessageBox::StandardButton> buttons;
        for (QAbstractButton* button : notice.buttons()) {
            buttons.push_back(notice.standardButton(button));
        }
        EXPECT_EQ(buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
        EXPECT_EQ(notice.icon(), QMessageBox::NoIcon);
        EXPECT_TRUE(notice.isModal());
        EXPECT_EQ(notice.parentWidget(), &owner.window);
    });
    ShowLogNotice(owner.window, "Liste_2025-03-03_19-05-09.csv");
    EXPECT_TRUE(shown);
    EXPECT_EQ(LogNoticeText("a.csv"),
              "Die Berechnungen werden in der Datei \n     a.csv\ngespeichert.");
}

TEST(LogNotice, HasItsOwnersFont) {
    TwoFieldWindow owner;
    QFont font = owner.window.font();
    font.setPixelSize(23);
    font.setItalic(true);
    owner.window.setFont(font);
    // The control: a dialog does not take its owner's font by itself.
    const QMessageBox bare(QMessageBox::NoIcon, "", "", QMessageBox::Ok, &owner.window);
    ASSERT_NE(bare.font(), font);
    QFont seen;
    AnswerNextNotice([&](QMessageBox& notice) { seen = notice.font(); });
    ShowLogNotice(owner.window, "a.csv");
    EXPECT_EQ(seen, font);
}

// Qt's offscreen platform leaves the owner active under the notice, so this shows the end state
// only; the focus coming back after the owner lost it is shown by the ModalScope tests.
TEST(LogNotice, LeavesTheOwnerActiveWithTheFocusWhereItWas) {
    TwoFieldWindow owner;
    AnswerNextNotice([](QMessageBox&) {});
    ShowLogNotice(owner.window, "a.csv");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner.window));
    EXPECT_EQ(QApplication::focusWidget(), owner.second);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// As for the help window: a window manager that activates the owner on a click (kwin_x11 does,
// though the notice is the owner's transient) must see the activation handed back to the notice.
TEST(LogNotice, ActivatingTheOwnerGivesTheActivationBackToTheNotice) {
    TwoFieldWindow owner;
    bool noticeWasActive = false;
    bool ownerWasActive = false;
    bool noticeActiveAgain = false;
    AnswerNextNotice([&](QMessageBox& notice) {
        notice.activateWindow();
        noticeWasActive = QTest::qWaitFor([&] { return notice.isActiveWindow(); }, 5000);
        // As the window manager does on a click into the owner.
        owner.window.activateWindow();
        ownerWasActive = QTest::qWaitFor([&] { return owner.window.isActiveWindow(); }, 5000);
        noticeActiveAgain = QTest::qWaitFor([&] { return notice.isActiveWindow(); }, 5000);
    });
    ShowLogNotice(owner.window, "a.csv");
    EXPECT_TRUE(noticeWasActive);
    EXPECT_TRUE(ownerWasActive) << "the control: the owner did become active";
    EXPECT_TRUE(noticeActiveAgain);
    // Once the notice has gone, the owner keeps an activation it is given.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner.window));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    owner.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner.window));
}

}  // namespace
