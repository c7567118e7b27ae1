/*
 * Helpers that let tests drive the calculator's Qt windows without a person. The fixtures open and
 * show a window, then wait until it is active. The pollers find a modal notice or a window with a
 * given title from inside the event loop that shows it. PollFor retries its attempt through
 * zero-delay timers until the attempt succeeds or the deadline passes, so it must be registered
 * before the action that opens the window. RunLoopAfter runs the application loop with a
 * five-second deadline.
 */
#include "app_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <utility>

#include "app/start_up.h"

CalculatorFixture::CalculatorFixture(bool withPictures) {
    if (withPictures) {
        folder.CopyPictures();
    }
    OpenCalculator(calculator);
    window = calculator.window.get();
    window->show();
    // Activated and awaited so that shortcuts reach the window; a window that never becomes active
    // is reported as a failure instead of being waited on.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

CalculatorFixture::~CalculatorFixture() {
    StopLogging(calculator.log);
    calculator.window.reset();
}

TwoFieldWindow::TwoFieldWindow() {
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
}

QWidget* FocusedChild(const MainWindow& window) {
    QWidget* focused = QApplication::focusWidget();
    // Null as well when the focused widget is not a direct child of the window, for example one in
    // a dialog or one nested deeper.
    return focused != nullptr && focused->parentWidget() == &window ? focused : nullptr;
}

namespace {

// Long enough for any window to come up on a loaded machine; a window that has not come by then
// never will, and the poller stops so that it cannot answer a later test's window.
constexpr std::chrono::seconds kPollingDeadline{20};

void PollUntil(const std::function<bool()>& attempt,
               std::chrono::steady_clock::time_point deadline) {
    // Each try is a new zero-delay timer, so it runs on the next pass of whichever loop is
    // running, a modal window's own loop included.
    QTimer::singleShot(0, qApp, [attempt, deadline] {
        if (attempt()) {
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the awaited window did not come within " << kPollingDeadline.count()
                          << " s";
            return;
        }
        PollUntil(attempt, deadline);
    });
}

void PollFor(const std::function<bool()>& attempt) {
    PollUntil(attempt, std::chrono::steady_clock::now() + kPollingDeadline);
}

}  // namespace

void AnswerNextNotice(std::function<void(QMessageBox&)> check) {
    PollFor([check = std::move(check)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return false;
        }
        check(*box);
        box->button(QMessageBox::Ok)->click();
        return true;
    });
}

void WhenWindowShown(const QString& title, std::function<void(QWidget&)> inspect) {
    PollFor([title, inspect = std::move(inspect)] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == title) {
                inspect(*top);
                return true;
            }
        }
        return false;
    });
}

int RunLoopAfter(QObject* context, const std::function<void()>& start) {
    QTimer::singleShot(0, context, start);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, context,
                     [] { QCoreApplication::exit(kLoopDeadlineStatus); });
    deadline.start(std::chrono::seconds(5));
    // Returns the status given to QCoreApplication::exit, either the deadline's
    // kLoopDeadlineStatus or the one the code under test sets.
    return QCoreApplication::exec();
}

QImage PixelsOf(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage PixelsOfFile(const char* path) {
    return QImage(QString::fromLatin1(path), "BMP").convertToFormat(QImage::Format_ARGB32);
}
