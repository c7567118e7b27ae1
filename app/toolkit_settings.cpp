/*
 * Sets Qt's screen-scaling policy before the application object exists, and installs the built-in
 * German translation of Qt's texts once it does.
 */
#include "app/toolkit_settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTranslator>

void UseWholeScreenScaling() {
    // Rounds down below .75: 125 % and 150 % stay at 1, 175 % and 200 % become 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

void UseGermanForQtTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/translations/qtbase_de.qm"))) {
        QCoreApplication::installTranslator(translator);
    } else {
        // Not installed, so it is freed now instead of living on with the application.
        delete translator;
    }
}
