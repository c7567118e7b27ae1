#pragma once

#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <functional>
#include <string>

#include "app/calculator.h"
#include "widget_test_support.h"

// The calculator as the program opens it, in a temporary working folder, its window shown and
// active so that its shortcuts are live.
struct CalculatorFixture {
    explicit CalculatorFixture(bool withPictures = true);
    ~CalculatorFixture();

    ScopedWorkingDirectory folder;
    Calculator calculator;
    MainWindow* window = nullptr;
};

// A shown and active window with two fields, the second one focused: a stand-in for the main
// window where a modal window must give the focus back.
struct TwoFieldWindow {
    TwoFieldWindow();
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
};

// The main window's child that has the keyboard focus, or nullptr when none has it.
QWidget* FocusedChild(const MainWindow& window);

// Runs the check on the next modal window as soon as it is shown, then closes it with its OK
// button. Used for the notice, whose exec() would otherwise wait for a person.
void AnswerNextNotice(std::function<void(QMessageBox&)> check);

// Runs `inspect` once the given top-level window is open (from within its own event loop).
void WhenWindowShown(const QString& title, std::function<void(QWidget&)> inspect);

// Runs the application's loop, as the program does, after `start` has been posted to it, and
// returns the loop's status. A loop that nothing ends is stopped with kLoopDeadlineStatus after
// 5 s, so that even a table of such runs fails with its own messages well inside ctest's minute
// instead of being killed; a passing run never waits for the deadline.
inline constexpr int kLoopDeadlineStatus = 99;
int RunLoopAfter(QObject* context, const std::function<void()>& start);

// A shown picture's pixels in one format, to be compared with PixelsOfFile.
QImage PixelsOf(const QPixmap& picture);

// The pixels of a picture file, read by the test itself (a null image when it cannot be read),
// so that a picture shown from the wrong file is told apart from the right one.
QImage PixelsOfFile(const char* path);
