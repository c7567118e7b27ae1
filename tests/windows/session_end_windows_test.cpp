// The end of the Windows session stops the log and saves the ratio as SIGTERM does on Linux, and
// before the answer that lets Windows end the process.

#include <windows.h>

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/start_up.h"
#include "app/termination_signals.h"
#include "app_test_support.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"

namespace {

std::string SettingsBytes(const std::string& original, const std::string& model) {
    return "Korvane Init File\r\nOriginal-Scale:\r\n" + original + "\r\nModel-Scale:\r\n" + model +
           "\r\n";
}

struct Answer {
    bool handled;
    qintptr result;
};

// Hands the message to the application's native event filters, as Qt's window procedure does
// for every message that reaches one of its windows.
Answer Send(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    qintptr result = 0;
    const bool handled = QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("windows_generic_MSG"), &msg, &result);
    return {handled, result};
}

TEST(SessionEnd, TheQueryAndACancelledEndChangeNothing) {
    CalculatorFixture fixture;
    QuitOnTerminationSignals(fixture.calculator, fixture.window);
    fixture.window->modelScaleField->setText("160");

    const Answer query = Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    EXPECT_TRUE(query.handled);
    EXPECT_EQ(query.result, TRUE) << "the session may end";
    const Answer cancelled = Send(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(cancelled.handled);
    EXPECT_FALSE(FileExists(kSettingsFilePath));
    EXPECT_TRUE(fixture.window->isVisible());
}

TEST(SessionEnd, SavesBeforeItAnswersThenEndsEveryLoop) {
    CalculatorFixture fixture;
    QuitOnTerminationSignals(fixture.calculator, fixture.window);
    AnswerNextNotice([](QMessageBox&) {});
    ToggleLog(fixture.calculator);
    ASSERT_TRUE(IsLogging(fixture.calculator.log));
    fixture.window->modelScaleField->setText("160");
    bool answered = false;

    const int status = RunLoopAfter(fixture.window, [&] {
        Send(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        answered = true;
        // Windows may end the process now: what must last is on the disk already.
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "160"));
        EXPECT_FALSE(IsLogging(fixture.calculator.log));
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(answered);
    // The shut-down after the loops finds it done, and saves no second time.
    fixture.window->modelScaleField->setText("220");
    ShutDown(fixture.calculator);
    EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "160"));
    const std::vector<std::string> logs = LogFilesHere();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadFileBytes(logs[0]), LogHeaderBytes());
}

}  // namespace
