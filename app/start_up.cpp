#include "app/start_up.h"

#include <QApplication>
#include <array>

#include "app/calculator.h"
#include "app/dispatch.h"
#include "app/event_loops.h"
#include "app/installation.h"
#include "app/message_font.h"
#include "app/program_icon.h"
#include "app/shortcut_filter.h"
#include "app/termination_signals.h"
#include "app/toolkit_settings.h"
#include "app/window_failure.h"
#include "app/window_platform.h"
#include "conversion/fields/number_fields.h"
#include "files/settings_file.h"

namespace {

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
    calculator.messageFont = MessageFont();
    calculator.window =
        std::make_unique<MainWindow>(calculator.pictures, calculator.scale, calculator.messageFont);
    MainWindow* window = calculator.window.get();
    calculator.scaleTextsAtStart = ScaleTexts(calculator);
    ConnectButtons(calculator);
    // Owned by the window, so the filter goes when the window goes.
    qApp->installEventFilter(new ShortcutFilter(calculator, window));
    QObject::connect(window, &MainWindow::closeRequested, window,
                     [&calculator] { EndLoops(calculator, EndRequest::CloseRequest); });
}

void StopLoggingAndSave(Calculator& calculator) {
    if (calculator.saved) {
        return;
    }
    calculator.saved = true;
    StopLogging(calculator.log);
    if (ShouldSaveSettings(calculator)) {
        // The ratio the fields show, not the one of the last conversion: a ratio typed and never
        // used for a conversion still counts.
        const NumberFields fields = calculator.window->Fields();
        calculator.scale.originalScale = ReadFieldValue(*fields.originalScaleField);
        calculator.scale.modelScale = ReadFieldValue(*fields.modelScaleField);
        SaveSettings(calculator.scale);
    }
}

void ShutDown(Calculator& calculator) {
    StopLoggingAndSave(calculator);
    calculator.window->hide();
    calculator.window.reset();
}

int RunCalculator(char* programName) {
    int argumentCount = 1;
    char* arguments[] = {programName, nullptr};
    if (SettleStartPlace() == StartPlace::HandedToLauncher) {
        return 0;
    }
    IgnoreFileSizeSignal();
    PreferXWhereReachable();
    ExitCleanlyIfNoWindowCanOpen();
    UseWholeScreenScaling();
    QApplication application(argumentCount, arguments);
    StopWatchingForWindowFailure();
    UseGermanForQtTexts(application);
    application.setQuitOnLastWindowClosed(false);

    Calculator calculator;
    OpenCalculator(calculator);
    GiveProgramIcon(*calculator.window);
    TieWindowToLauncher(*calculator.window);
    QuitOnTerminationSignals(calculator, &application);
    calculator.window->show();
    application.exec();
    ShutDown(calculator);
    return 0;
}
