#include "app/start_up.h"

#include <QApplication>
#include <QEventLoop>

#include "app/calculator.h"
#include "app/dispatch.h"
#include "app/program_icon.h"
#include "app/shortcut_filter.h"
#include "app/termination_signals.h"
#include "app/toolkit_settings.h"
#include "app/window_failure.h"
#include "app/window_platform.h"
#include "files/settings_file.h"

namespace {

// A close request ends the help window while it is open, and otherwise the program.
void HandleCloseRequest(Calculator& calculator) {
    if (calculator.helpLoop != nullptr) {
        calculator.helpLoop->quit();
    } else {
        QCoreApplication::quit();
    }
}

std::array<QString, 2> ScaleTexts(const Calculator& calculator) {
    const NumberFields fields = calculator.window->Fields();
    return {fields.originalScaleField->text(), fields.modelScaleField->text()};
}

// A file that is there but could not be read still holds the ratio saved last; the defaults the
// window fell back to must not replace it, unless the person has typed a ratio of their own.
bool ShouldSaveSettings(const Calculator& calculator) {
    return calculator.settingsSource != SettingsSource::Unreadable ||
           ScaleTexts(calculator) != calculator.scaleTextsAtStart;
}

}  // namespace

void OpenCalculator(Calculator& calculator) {
    calculator.pictures = Pictures::Load();
    calculator.settingsSource = LoadSettings(calculator.scale);
    calculator.window = std::make_unique<MainWindow>(calculator.pictures, calculator.scale);
    MainWindow* window = calculator.window.get();
    calculator.scaleTextsAtStart = ScaleTexts(calculator);
    ConnectButtons(calculator);
    // Owned by the window, so the filter goes when the window goes.
    qApp->installEventFilter(new ShortcutFilter(calculator, window));
    QObject::connect(window, &MainWindow::closeRequested, window,
                     [&calculator] { HandleCloseRequest(calculator); });
}

void ShutDown(Calculator& calculator) {
    StopLogging(calculator.log);
    if (ShouldSaveSettings(calculator)) {
        SaveSettings(calculator.scale, calculator.window->Fields());
    }
    calculator.window->hide();
    calculator.window.reset();
}

int RunCalculator(char* programName) {
    int argumentCount = 1;
    char* arguments[] = {programName, nullptr};
    IgnoreFileSizeSignal();
    PreferXWhereReachable();
    ExitCleanlyIfNoWindowCanOpen();
    TurnOffScreenScaling();
    QApplication application(argumentCount, arguments);
    StopWatchingForWindowFailure();
    UseGermanForQtTexts(application);
    application.setQuitOnLastWindowClosed(false);

    Calculator calculator;
    OpenCalculator(calculator);
    GiveProgramIcon(*calculator.window);
    QuitOnTerminationSignals(&application);
    calculator.window->show();
    application.exec();
    ShutDown(calculator);
    return 0;
}
