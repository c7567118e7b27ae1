#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <memory>

#include "app/main_window.h"
#include "app/pictures.h"
#include "conversion/numbers/scale_state.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"

class QEventLoop;

// The program's whole state, in one place: the numbers, the pictures, the log and the window.
struct Calculator {
    Pictures pictures;
    // The font of every window's widgets, fitted to their texts once at start.
    QFont messageFont;
    ScaleState scale;
    CalculationLog log;
    std::unique_ptr<MainWindow> window;
    // The help window's own loop while it is open; a close request for the main window ends it.
    QEventLoop* helpLoop = nullptr;
    // Where the ratio came from, and what the two scale fields showed at start: a settings file
    // that could not be read is saved over only when the person has set a ratio of their own.
    SettingsSource settingsSource = SettingsSource::NoFile;
    std::array<QString, 2> scaleTextsAtStart;
    // Whether the log was stopped and the ratio saved for the end already.
    bool saved = false;
};
