#pragma once

class QCoreApplication;

// Positions and sizes stay in unscaled pixels, and Qt multiplies them by the desktop's scale
// rounded to a whole factor: 2 at 200 % (Xft.dpi 192), 1 at 100–150 %, so that a window is
// either pixel for pixel as laid out or every pixel doubled, never blurred or shifted by half a
// pixel. QT_SCALE_FACTOR and Qt's other settings still act as Qt documents them. Must run before
// the application object is built.
void UseWholeScreenScaling();

// The texts Qt itself shows (the fields' context menu, the notice's button) in German, whatever
// the machine's language. The translation is built into the program; without it, Qt's own
// English texts remain and the program runs all the same.
void UseGermanForQtTexts(QCoreApplication& application);
