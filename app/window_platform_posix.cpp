#include "app/window_platform.h"

#include <QByteArray>
#include <QtGlobal>

void PreferXWhereReachable() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    // Qt tries the platforms in this order and takes the first that opens; an X server that has
    // gone away while DISPLAY still names it thus still leaves the Wayland session, if there is
    // one.
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland");
}
