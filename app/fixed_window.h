#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

// The kind of both windows: a title bar with a close box only, and no sizing border. Without the
// last hint Qt gives a fixed-size window a sizing border on Windows all the same: resize cursors
// on its edges, and a double click on the title bar maximises it.
inline constexpr Qt::WindowFlags kFixedWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
    Qt::MSWindowsFixedSizeDialogHint;

// Where a window whose outer size (inner area and frame) is `outer` goes when its outer top-left
// corner is asked for at `place` within `available`: at `place` where it fits, otherwise moved
// just far enough left and up to fit. A window larger than `available` keeps its top-left corner
// inside it, so that its title bar can still be reached.
QPoint PlaceInside(const QRect& available, QSize outer, QPoint place);

// Puts the outer top-left corner of a top-level window that is not shown yet at `place`, in the
// program's pixels, or nearer where the window would run past the available area (the screen
// less its task bar or panels) of the screen that holds `place`. Call it once the window has its
// fixed size.
void PlaceInsideScreen(QWidget& window, QPoint place);
