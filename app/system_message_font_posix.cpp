#include "app/system_message_font.h"

#include <QApplication>

QFont SystemMessageFont() {
    // The desktop theme's font for message boxes; without a theme that names one, Qt answers with
    // the application's default font, which is then the system's font for messages too.
    return QApplication::font("QMessageBoxLabel");
}
