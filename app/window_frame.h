#pragma once

#include <QMargins>
#include <QPoint>
#include <optional>

class QWidget;

// The frame the system puts around the inner area of a top-level window that is not shown yet, in
// the program's pixels, where the system can tell before the window is shown. Linux: never (a
// window manager frames a window only once it maps it). Windows: the frame Windows itself draws,
// measured on the window's own handle, which this creates.
std::optional<QMargins> FrameBeforeShowing(QWidget& window);

// Puts the outer top-left corner of a top-level window that is not shown yet at `place`, in the
// program's pixels. Linux: the window manager is asked for that place. Windows: the window's rect
// (as GetWindowRect tells it) starts there.
void MoveFrameTo(QWidget& window, QPoint place);
