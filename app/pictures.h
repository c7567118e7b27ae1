#pragma once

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
