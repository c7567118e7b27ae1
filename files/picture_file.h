#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The largest picture file read, and the largest side a picture may have. The program's pictures
// are 16 × 16 and 70 × 20; these bounds only keep a damaged or hostile file from costing time and
// memory at start.
inline constexpr std::size_t kMostPictureFileBytes = 4 * 1024 * 1024;
inline constexpr std::int64_t kLongestPictureSide = 1024;

// The headers of a BMP file: the file header, then one of the info headers, each named by its
// size, which is its first field. Each one after the 40-byte header is the one before it with
// more fields at its end.
inline constexpr std::size_t kBmpFileHeaderBytes = 14;
inline constexpr std::uint32_t kBmpCoreHeaderBytes = 12;       // 16-bit sides, no compression
inline constexpr std::uint32_t kBmpInfoHeaderBytes = 40;       // 32-bit sides, compression, colours
inline constexpr std::uint32_t kBmpRgbMasksHeaderBytes = 52;   // + red, green and blue masks
inline constexpr std::uint32_t kBmpRgbaMasksHeaderBytes = 56;  // + the alpha mask
inline constexpr std::uint32_t kBmpV4HeaderBytes = 108;        // + the colour space
inline constexpr std::uint32_t kBmpV5HeaderBytes = 124;        // + the rendering intent and profile
// The three colour masks that follow a 40-byte header when the pixels are bit fields.
inline constexpr std::uint32_t kBmpBitMasksBytes = 12;

enum BmpCompression : std::uint32_t { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3 };

// What the headers of a whole BMP say. A negative height stores the rows top down; the core
// header has no compression and no resolution (both 0 here).
struct BmpHeaders {
    std::uint32_t infoBytes = 0;  // which info header, by its size
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kBmpRgb;
    std::uint64_t pixelsAt = 0;  // where the pixel data starts in the file
    std::int32_t dotsPerMeterX = 0;
    std::int32_t dotsPerMeterY = 0;
};

// The bytes of one row of uncompressed pixels: rows are padded to whole 32-bit words.
constexpr std::uint64_t BmpRowBytes(std::uint64_t width, std::uint32_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// Reads a whole picture file into `bytes`. Only a regular file of at most kMostPictureFileBytes
// is read; it is opened without waiting, so that a FIFO or a device in its place never blocks the
// start. Returns false (and leaves `bytes` empty) for anything else or on a read error.
bool ReadPictureFile(const char* path, std::string& bytes);

// Whether `bytes` hold a BMP whose headers agree with each other and with the number of bytes:
// a known header size, one plane, a known bit depth and compression, sides within
// kLongestPictureSide, a colour table and pixel data that lie wholly inside the file. Qt's reader
// fills what a file does not hold with memory that was never written, so nothing else is decoded.
bool IsWholeBmp(std::string_view bytes);

// The headers of `bytes` when IsWholeBmp(bytes), for a decoder that then needs no offsets of
// its own; nothing otherwise.
std::optional<BmpHeaders> ReadWholeBmp(std::string_view bytes);
