#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <array>
#include <string_view>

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

// The picture in the bytes of a BMP file; an empty image unless they are a whole and consistent
// BMP (see IsWholeBmp). The same image as Qt's BMP reader gives for them.
QImage DecodeBmp(std::string_view bytes);

// The colour that fills a picture's four corner pixels, taken for its background; an invalid
// colour when the corners differ (a picture without a plain background) or it is empty.
QColor BackgroundColour(const QImage& picture);

// The picture as it is drawn over a surface painted first (a style's button face, a window's
// background): the pixels of its background colour are see-through, so that the surface shows
// there whatever the style paints (a gradient, a themed face, a dark theme's colour), and every
// other pixel keeps its colour, opaque. At a device pixel ratio above 1 it is enlarged without
// smoothing, since the pictures are pixel art, and carries the ratio, so that it keeps its size in
// the window's pixels. A picture that needs neither comes back as it is.
QPixmap ShownPicture(const QPixmap& picture, qreal devicePixelRatio);

// The same, for a surface of one known colour on which text is drawn in `ink`. Where the surface
// is not the picture's own background, a mark drawn straight on that background (a group of grey
// pixels, darker than the background and enclosed by it, as the plus between two keys) takes the
// ink at its own coverage, so that it reads on a dark theme as on a light one. On the picture's
// own background every pixel is shown as the file holds it.
QPixmap ShownPictureOn(const QPixmap& picture, const QColor& surface, const QColor& ink,
                       qreal devicePixelRatio);
