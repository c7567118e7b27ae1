#include <windows.h>

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <cmath>

#include "app/window_frame.h"

namespace {

// The widget tests run on Qt's offscreen platform, where a window has no handle of Windows.
bool OnWindowsOwnPlatform() {
    return QGuiApplication::platformName() == QLatin1String("windows");
}

// A frame width in the screen's pixels, in the program's pixels. Where the scale leaves a
// fraction, the frame counts as the larger width: the window is then placed that part of a pixel
// right of or below its place, never left of or above it, and never too small for the screen.
int InProgramPixels(long screenPixels, qreal scale) {
    return static_cast<int>(std::ceil(static_cast<qreal>(screenPixels) / scale));
}

}  // namespace

std::optional<QMargins> FrameBeforeShowing(QWidget& window) {
    if (!OnWindowsOwnPlatform()) {
        return std::nullopt;
    }
    // Windows builds the frame with the window: its handle exists from here on, still hidden.
    // Qt hands the native window out as an integer; on Windows it is the HWND itself.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT outer{};
    RECT inner{};
    POINT innerCorner{0, 0};
    if (handle == nullptr || GetWindowRect(handle, &outer) == 0 ||
        GetClientRect(handle, &inner) == 0 || ClientToScreen(handle, &innerCorner) == 0) {
        return std::nullopt;
    }
    const qreal scale = window.devicePixelRatioF();
    return QMargins(InProgramPixels(innerCorner.x - outer.left, scale),
                    InProgramPixels(innerCorner.y - outer.top, scale),
                    InProgramPixels(outer.right - (innerCorner.x + inner.right), scale),
                    InProgramPixels(outer.bottom - (innerCorner.y + inner.bottom), scale));
}

void MoveFrameTo(QWidget& window, QPoint place) {
    const std::optional<QMargins> frame = FrameBeforeShowing(window);
    if (!frame) {
        window.move(place);
        return;
    }
    // Asked for the frame's corner, Qt takes the sizing border that Windows 10 draws invisibly
    // off the place of every framed window, also where there is none (a window without a sizing
    // border, Wine), and the window lands that far left of its place. The inner area is placed
    // exactly: Windows then puts the frame's corner, as GetWindowRect tells it, at `place`.
    window.setGeometry(QRect(place + QPoint(frame->left(), frame->top()), window.size()));
}
