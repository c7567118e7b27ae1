#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <vector>

// A text that a window shows in a box of fixed size, and how the box holds it.
struct FixedText {
    enum class Box {
        Line,      // a label on one line, centred
        Wrapping,  // a label that wraps at word boundaries and cuts what falls below its box
        Field,     // a one-line edit field with its frame; a text too wide would scroll
    };
    QString text;
    QSize size;
    Box box;
};

// Whether every text fits whole into its box in this font, line height included, measured as the
// widgets lay their texts out.
bool FitsEveryText(const QFont& font, const std::vector<FixedText>& texts);

// The desktop font's family at its size for 96 dpi, in pixels, if every text fits in it; else the
// largest pixel size below that at which every text fits (1 pixel at the least). Only the size is
// changed. Sized in pixels, the font keeps its size when the desktop's font DPI grows
// (Xft.dpi 120, 144 at 125–150 %), as the windows keep their pixel sizes.
QFont FittedFont(QFont desktopFont, const std::vector<FixedText>& texts);
