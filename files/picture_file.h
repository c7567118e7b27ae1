#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The largest picture file read, and the largest side a picture may have. The program's pictures
// are 16 × 16 and 70 × 20; these bounds only keep a damaged or hostile file from costing time and
// memory at start.
inline constexpr std::size_t kMostPictureFileBytes = 4 * 1024 * 1024;
inline constexpr std::int64_t kLongestPictureSide = 1024;

// Reads a whole picture file into `bytes`. Only a regular file of at most kMostPictureFileBytes
// is read; it is opened without waiting, so that a FIFO or a device in its place never blocks the
// start. Returns false (and leaves `bytes` empty) for anything else or on a read error.
bool ReadPictureFile(const char* path, std::string& bytes);

// Whether `bytes` hold a BMP whose headers agree with each other and with the number of bytes:
// a known header size, one plane, a known bit depth and compression, sides within
// kLongestPictureSide, a colour table and pixel data that lie wholly inside the file. Qt's reader
// fills what a file does not hold with memory that was never written, so nothing else is decoded.
bool IsWholeBmp(std::string_view bytes);
