// A termination signal ends every loop in order, so that the shut-down still stops the log and
// saves the ratio: in the middle of a conversion, and while the notice is shown.
#include "app/termination_signals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/help_window.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"

namespace {

// Raises a signal from the middle of an operation: when the watched field is hidden, which is
// the first thing a conversion does to its result field.
class SignalWhenHidden : public QObject {
  public:
    SignalWhenHidden(QWidget* watched, int signalNumber) : signal_(signalNumber) {
        watched->installEventFilter(this);
    }
    bool raised = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !raised) {
            raised = true;
            std::raise(signal_);
        }
        return false;
    }

  private:
    int signal_;
};

TEST(TerminationSignal, DuringAConversionTheConversionFinishesThenTheProgramShutsDown) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        CalculatorFixture fixture;
        QuitOnTerminationSignals(fixture.calculator, fixture.window);
        AnswerNextNotice([](QMessageBox&) {});
        ToggleLog(fixture.calculator);
        ASSERT_TRUE(IsLogging(fixture.calculator.log));
        fixture.window->modelScaleField->setText("160");
        fixture.window->originalSizeField->setText("320");
        SignalWhenHidden trigger(fixture.window->modelSizeField, signalNumber);

        const int status =
            RunLoopAfter(fixture.window, [&] { fixture.window->toModelButton->click(); });

        EXPECT_EQ(status, 0);
        EXPECT_TRUE(trigger.raised);
        EXPECT_EQ(Text(fixture.window->modelSizeField), "2,00");
        EXPECT_TRUE(fixture.window->modelSizeField->isVisibleTo(fixture.window));
        ShutDown(fixture.calculator);
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "160"));
        const std::vector<std::string> logs = LogFilesHere();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(ReadFileBytes(logs[0]), LogHeaderBytes() + "1,0\t160,0\t320,00\t2,00\r\n");
    }
}

TEST(TerminationSignal, WhileTheNoticeIsShownItClosesAndTheProgramShutsDown) {
    CalculatorFixture fixture;
    QuitOnTerminationSignals(fixture.calculator, fixture.window);
    fixture.window->modelScaleField->setText("160");
    bool noticeShown = false;
    WhenWindowShown(QStringLiteral("Hinweis"), [&](QWidget&) {
        noticeShown = true;
        std::raise(SIGTERM);
    });

    const int status =
        RunLoopAfter(fixture.window, [&] { fixture.window->logToggleButton->click(); });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The log that the notice announced is open and has its header; the shut-down closes it.
    EXPECT_TRUE(IsLogging(fixture.calculator.log));
    ShutDown(fixture.calculator);
    const std::vector<std::string> logs = LogFilesHere();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadFileBytes(logs[0]), LogHeaderBytes());
    EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "160"));
}

// While help is open the main window is disabled and the help window's own loop runs: the signal
// must end that loop and the application's, and the shut-down saves as after any other end.
TEST(TerminationSignal, WhileHelpIsOpenHelpClosesAndTheProgramShutsDown) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        CalculatorFixture fixture;
        QuitOnTerminationSignals(fixture.calculator, fixture.window);
        fixture.window->modelScaleField->setText("160");
        bool helpShown = false;
        WhenWindowShown(QString::fromLatin1(kHelpWindowTitle), [&](QWidget&) {
            helpShown = true;
            std::raise(signalNumber);
        });

        const int status =
            RunLoopAfter(fixture.window, [&] { fixture.window->helpButton->click(); });

        ASSERT_EQ(status, 0) << "the loops did not end";
        EXPECT_TRUE(helpShown);
        EXPECT_EQ(fixture.calculator.helpLoop, nullptr);
        EXPECT_TRUE(fixture.window->isEnabled());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(top->isVisible() && top != fixture.window)
                << top->windowTitle().toStdString();
        }
        ShutDown(fixture.calculator);
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "160"));
    }
}

}  // namespace
