#pragma once

#include <QFont>

// The screen resolution the windows' fixed boxes are laid out for, at which a font's size in
// points is turned into the pixels it is given.
inline constexpr int kLayoutDpi = 96;

// The system's font for messages, as the system names it. Where the system sizes it for the
// screen's resolution (Windows: Segoe UI 9 pt is 12 pixels at 96 dpi, 15 at 120 dpi), its size is
// the one at 96 dpi, in pixels, so that it does not grow with a scaled desktop; elsewhere in the
// points the desktop gives. The application object must exist.
QFont SystemMessageFont();
