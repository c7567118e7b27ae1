#pragma once

#include <array>
#include <cstddef>

// The one list of the program's twelve pictures. The program reads them in this order at start;
// CMake takes the quoted file names below from this file to install the pictures, to copy them
// beside the built program and to check their shipped checksums; tools/draw_pictures draws them.
// So a name changes here and nowhere else. Keep each name a quoted path that begins with the
// Assets folder and ends in .bmp, the form CMake looks for, and quote no such path elsewhere here.

enum class Picture : std::size_t {
    Help,
    List,
    ListActive,
    Copy,
    Paste,
    Delete,
    ArrowLeft,
    ArrowRight,
    CtrlC,
    CtrlV,
    Return,
    Escape,
};

inline constexpr std::size_t kPictureCount = 12;

// Where each picture is read from, relative to the current directory, in the order of Picture.
inline constexpr std::array<const char*, kPictureCount> kPictureFiles = {
    "Assets/help.bmp",   "Assets/list.bmp",   "Assets/list_active.bmp", "Assets/copy.bmp",
    "Assets/paste.bmp",  "Assets/delete.bmp", "Assets/arrow_left.bmp",  "Assets/arrow_right.bmp",
    "Assets/STRG+C.bmp", "Assets/STRG+V.bmp", "Assets/Return.bmp",      "Assets/ESC.bmp",
};
