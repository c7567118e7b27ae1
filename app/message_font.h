#pragma once

#include <QFont>

class QWidget;

// The system's message font, sized in pixels to what it measures at 96 dpi. The windows keep
// their pixel sizes at any screen resolution; a font in points would grow with the desktop's font
// DPI (Xft.dpi 120, 144, 192 at 125–200 % scaling) and no longer fit its fixed widget.
QFont MessageFont();

// Gives the window and, through it, every widget in it the message font.
void UseMessageFont(QWidget& window);
