#include <windows.h>

#include <QApplication>
#include <cstdlib>

#include "app/system_message_font.h"

QFont SystemMessageFont() {
    // Qt's theme takes the message font from the system's metrics, which the system scales to the
    // screen's resolution before Qt reads them as if at 96 dpi: at 125 % the 9 pt font would come
    // out as 11.25 pt. The metrics asked for 96 dpi give the size the windows are laid out for.
    QFont font = QApplication::font("QMessageBoxLabel");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                   static_cast<UINT>(kLayoutDpi)) != 0 &&
        metrics.lfMessageFont.lfHeight != 0) {
        // A negative height is the characters' height, a positive one their cell's; Qt reads
        // either as the size.
        font.setPixelSize(std::abs(metrics.lfMessageFont.lfHeight));
    }
    return font;
}
