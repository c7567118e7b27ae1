#include "app/window_frame.h"

#include <QWidget>

std::optional<QMargins> FrameBeforeShowing(QWidget&) {
    return std::nullopt;
}

void MoveFrameTo(QWidget& window, QPoint place) {
    // Before the window exists, Qt takes the place for the frame's corner and asks the window
    // manager for it.
    window.move(place);
}
