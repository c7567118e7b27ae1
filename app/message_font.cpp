#include "app/message_font.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr double kLayoutDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

}  // namespace

QFont MessageFont() {
    // The desktop theme's font for message boxes; without a theme that names one, Qt answers with
    // the application's default font, which is then the system's font for messages too.
    QFont font = QApplication::font("QMessageBoxLabel");
    if (font.pixelSize() <= 0) {
        const int pixels = qRound(font.pointSizeF() * kLayoutDpi / kPointsPerInch);
        font.setPixelSize(qMax(pixels, 1));
    }
    return font;
}

void UseMessageFont(QWidget& window) {
    window.setFont(MessageFont());
}
