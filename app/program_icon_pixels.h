#pragma once

#include <cstdint>
#include <span>

// One size of the program's icon: size × size pixels, row by row, each 0xAARRGGBB with straight
// (not premultiplied) alpha, as QImage::Format_ARGB32 holds them.
struct IconPixels {
    int size;
    const std::uint32_t* argb;
};

// Every size of the icon, smallest first, made from app/icons/*.png when the program is built.
extern const std::span<const IconPixels> kProgramIconPixels;
