#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <array>

#include "files/picture_names.h"

// The twelve pictures, read once at start and shared by both windows.
class Pictures {
  public:
    // Reads every picture file in table order. A file that is missing, not a regular file, or not
    // a whole and consistent BMP gives an empty picture, and the places that show it stay blank.
    static Pictures Load();

    const QPixmap& operator[](Picture which) const {
        return pixmaps_[static_cast<std::size_t>(which)];
    }

  private:
    std::array<QPixmap, kPictureCount> pixmaps_;
};

// The colour that fills a picture's four corner pixels, taken for its background; an invalid
// colour when the corners differ (a picture without a plain background) or it is empty.
QColor BackgroundColour(const QImage& picture);

// The picture as it is shown on a face of the given colour, at the given device pixel ratio: its
// background colour is replaced by the face's colour everywhere, as classic toolkits map a
// button picture's grey to the face colour, so that it sits on a dark theme without a light
// square; every other pixel keeps its colour. At a ratio above 1 it is enlarged without smoothing,
// since the pictures are pixel art, and carries the ratio, so that it keeps its size in the
// window's pixels. A picture that needs neither comes back as it is.
QPixmap PictureOn(const QPixmap& picture, const QColor& face, qreal devicePixelRatio);
