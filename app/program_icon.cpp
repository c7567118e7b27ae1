#include "app/program_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "app/program_icon_pixels.h"

QIcon ProgramIcon() {
    QIcon icon;
    for (const IconPixels& pixels : kProgramIconPixels) {
        // The image only points at the built-in pixels, and the pixmap keeps their format, which
        // is the one the window system is given: nothing is copied or converted until then.
        const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size,
                           pixels.size * 4, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

void GiveProgramIcon(QWidget& window) {
    // An application-wide icon would reach the window system twice for each window: once when Qt
    // creates the window, and once more when the widget passes its own icon on. A window's own
    // icon, set before the window exists, is passed on only the second time.
    window.setWindowIcon(ProgramIcon());
}
