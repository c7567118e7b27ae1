#include "app/event_loops.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

#include "app/help_window.h"
#include "app/log_notice.h"
#include "app_test_support.h"

namespace {

// Another window takes the activation, as the modal window does while it is open.
void ActivateAnotherWindow(QWidget& other) {
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
}

TEST(ModalScope, GivesTheMainWindowBackEnabledActiveAndWithItsFocus) {
    for (const auto blocking :
         {ModalScope::Blocking::ByTheDialog, ModalScope::Blocking::ByDisabling}) {
        SCOPED_TRACE(blocking == ModalScope::Blocking::ByDisabling ? "by disabling"
                                                                   : "by the dialog");
        TwoFieldWindow main;
        QWidget other;
        {
            const ModalScope scope(main.window, blocking);
            EXPECT_EQ(main.window.isEnabled(), blocking == ModalScope::Blocking::ByTheDialog);
            ActivateAnotherWindow(other);
        }
        EXPECT_TRUE(main.window.isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main.window));
        EXPECT_EQ(QApplication::focusWidget(), main.second);
    }
}

// The control for the test above: disabling a window loses its focus, so that without the scope
// the focus does not come back by itself.
TEST(ModalScope, WithoutItDisablingLosesTheFocus) {
    TwoFieldWindow main;
    QWidget other;
    main.window.setEnabled(false);
    ActivateAnotherWindow(other);
    main.window.setEnabled(true);
    main.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
    EXPECT_NE(QApplication::focusWidget(), main.second);
}

TEST(ModalScope, AFocusedWidgetThatWentMeanwhileIsLeftAlone) {
    TwoFieldWindow main;
    {
        const ModalScope scope(main.window, ModalScope::Blocking::ByDisabling);
        delete main.second;
    }
    EXPECT_TRUE(main.window.isEnabled());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main.window));
}

enum class Open { Nothing, Help, Notice };

struct EndCase {
    const char* name;
    Open open;
    EndRequest request;
    bool programEnds;  // false: only the open window's loop ends, the program runs on
};

// clang-format off
const EndCase kEnds[] = {
    {"close request",                      Open::Nothing, EndRequest::CloseRequest,      true},
    {"close request while help is open",   Open::Help,    EndRequest::CloseRequest,      false},
    {"termination signal",                 Open::Nothing, EndRequest::TerminationSignal, true},
    {"termination signal in help",         Open::Help,    EndRequest::TerminationSignal, true},
    {"termination signal at the notice",   Open::Notice,  EndRequest::TerminationSignal, true},
};
// clang-format on

// The request as the program gets it: a close request through the main window's close.
void Request(CalculatorFixture& fixture, EndRequest request) {
    if (request == EndRequest::CloseRequest) {
        fixture.window->close();
    } else {
        EndLoops(fixture.calculator, request);
    }
}

// Runs the application's loop, opens the window of the case in it and sends the request from
// within that window's loop. Returns the loop's status: 0 when the request ended it, 7 when the
// program ran on after the open window had returned (an exit(7) posted then is never reached by
// a loop that was ended), kLoopDeadlineStatus when nothing ended it.
int RunAndRequest(CalculatorFixture& fixture, const EndCase& row, bool& openWindowReturned) {
    QObject context;  // its end drops whatever the test left waiting
    return RunLoopAfter(&context, [&] {
        switch (row.open) {
            case Open::Nothing:
                Request(fixture, row.request);
                break;
            case Open::Help:
                WhenWindowShown(kHelpWindowTitle, [&](QWidget&) { Request(fixture, row.request); });
                ShowHelpWindow(fixture.calculator);
                break;
            case Open::Notice:
                WhenWindowShown(kLogNoticeTitle, [&](QWidget&) { Request(fixture, row.request); });
                ShowLogNotice(*fixture.window, "a.csv");
                break;
        }
        openWindowReturned = true;
        QTimer::singleShot(0, &context, [] { QCoreApplication::exit(7); });
    });
}

TEST(EndLoops, EndsTheLoopsThatEachRequestEnds) {
    for (const EndCase& row : kEnds) {
        SCOPED_TRACE(row.name);
        CalculatorFixture fixture;
        bool openWindowReturned = false;
        const int status = RunAndRequest(fixture, row, openWindowReturned);
        EXPECT_EQ(status, row.programEnds ? 0 : 7);
        EXPECT_TRUE(openWindowReturned);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(fixture.window->isVisible());
        EXPECT_TRUE(fixture.window->isEnabled());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(top->isVisible() && top != fixture.window)
                << top->windowTitle().toStdString();
        }
    }
}

}  // namespace
