#include "app/fixed_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "app/window_frame.h"

namespace {

// An X window manager frames a window only once it shows it. Until then the frame of a window it
// already shows is the best guess: the program's windows are all of one kind.
QMargins FrameOfAShownWindow(const QWidget& window) {
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown == &window || !shown->isVisible() || shown->windowType() != Qt::Window ||
            shown->windowHandle() == nullptr) {
            continue;
        }
        const QMargins frame = shown->windowHandle()->frameMargins();
        if (!frame.isNull()) {
            return frame;
        }
    }
    return {};
}

QMargins ExpectedFrame(QWidget& window) {
    if (const std::optional<QMargins> frame = FrameBeforeShowing(window)) {
        return *frame;
    }
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull()) {
            return frame;
        }
    }
    return FrameOfAShownWindow(window);
}

}  // namespace

QPoint PlaceInside(const QRect& available, QSize outer, QPoint place) {
    // Right and bottom first, then left and top: a window too large for the area keeps its
    // title bar in it.
    const int x =
        std::max(std::min(place.x(), available.right() + 1 - outer.width()), available.left());
    const int y =
        std::max(std::min(place.y(), available.bottom() + 1 - outer.height()), available.top());
    return {x, y};
}

void PlaceInsideScreen(QWidget& window, QPoint place) {
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QPoint fitting = place;
    if (screen != nullptr) {
        const QMargins frame = ExpectedFrame(window);
        fitting = PlaceInside(screen->availableGeometry(), window.size().grownBy(frame), place);
    }
    MoveFrameTo(window, fitting);
}
