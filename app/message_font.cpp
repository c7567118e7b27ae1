#include "app/message_font.h"

#include <QApplication>
#include <QWidget>

#include "app/system_message_font.h"

namespace {

constexpr double kLayoutDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

}  // namespace

QFont MessageFont() {
    QFont font = SystemMessageFont();
    if (font.pixelSize() <= 0) {
        const int pixels = qRound(font.pointSizeF() * kLayoutDpi / kPointsPerInch);
        font.setPixelSize(qMax(pixels, 1));
    }
    return font;
}

void UseMessageFont(QWidget& window) {
    window.setFont(MessageFont());
}
