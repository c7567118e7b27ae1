#include "files/picture_file.h"

#include <cstdlib>

#include "files/native_file.h"

namespace {

// Where the fields lie, counted from the start of the info header. The core header has 16-bit
// sides and no compression; the others have 32-bit sides.
constexpr std::size_t kWidthAt = 4;
constexpr std::size_t kCoreHeightAt = 6;
constexpr std::size_t kCorePlanesAt = 8;
constexpr std::size_t kCoreBitsAt = 10;
constexpr std::size_t kHeightAt = 8;
constexpr std::size_t kPlanesAt = 12;
constexpr std::size_t kBitsAt = 14;
constexpr std::size_t kCompressionAt = 16;
constexpr std::size_t kImageBytesAt = 20;
constexpr std::size_t kDotsPerMeterXAt = 24;
constexpr std::size_t kDotsPerMeterYAt = 28;
constexpr std::size_t kColoursUsedAt = 32;
// In the file header: the file's size and where the pixel data starts.
constexpr std::size_t kFileSizeAt = 2;
constexpr std::size_t kPixelOffsetAt = 10;

bool ReadAll(NativeFile& file, std::string& bytes, std::size_t size) {
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const std::ptrdiff_t got = file.Read(bytes.data() + done, size - done);
        if (got <= 0) {
            return false;  // an error, or a file that shrank while it was read
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::uint32_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t U32(std::string_view bytes, std::size_t at) {
    return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

std::int64_t S32(std::string_view bytes, std::size_t at) {
    return static_cast<std::int32_t>(U32(bytes, at));
}

bool IsKnownDepth(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool FitsDepth(std::uint32_t compression, std::uint32_t bits) {
    switch (compression) {
        case kBmpRgb:
            return true;
        case kBmpRle8:
            return bits == 8;
        case kBmpRle4:
            return bits == 4;
        case kBmpBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

bool IsKnownHeader(std::uint32_t infoSize) {
    switch (infoSize) {
        case kBmpCoreHeaderBytes:
        case kBmpInfoHeaderBytes:
        case kBmpRgbMasksHeaderBytes:
        case kBmpRgbaMasksHeaderBytes:
        case kBmpV4HeaderBytes:
        case kBmpV5HeaderBytes:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ReadPictureFile(const char* path, std::string& bytes) {
    bytes.clear();
    NativeFile file;
    std::uint64_t size = 0;
    if (file.OpenSharedForReading(path) != FileError::None || !file.Size(size) ||
        size > kMostPictureFileBytes) {
        return false;
    }
    if (!ReadAll(file, bytes, static_cast<std::size_t>(size))) {
        bytes.clear();
        return false;
    }
    return true;
}

bool IsWholeBmp(std::string_view bytes) {
    return ReadWholeBmp(bytes).has_value();
}

std::optional<BmpHeaders> ReadWholeBmp(std::string_view bytes) {
    // 1. The file header: the magic, a total size the file really has, and the info header's size.
    const std::size_t fileSize = bytes.size();
    if (fileSize < kBmpFileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M' ||
        U32(bytes, kFileSizeAt) > fileSize) {
        return std::nullopt;
    }
    const std::uint64_t pixelOffset = U32(bytes, kPixelOffsetAt);
    const std::uint32_t infoSize = U32(bytes, kBmpFileHeaderBytes);
    if (!IsKnownHeader(infoSize) || kBmpFileHeaderBytes + infoSize > fileSize) {
        return std::nullopt;
    }
    // 2. The info header: sides, planes, depth and compression that a picture can have.
    const bool core = infoSize == kBmpCoreHeaderBytes;
    const std::size_t info = kBmpFileHeaderBytes;
    const std::int64_t width = core ? U16(bytes, info + kWidthAt) : S32(bytes, info + kWidthAt);
    const std::int64_t height =
        core ? U16(bytes, info + kCoreHeightAt) : S32(bytes, info + kHeightAt);
    const std::uint32_t planes = U16(bytes, info + (core ? kCorePlanesAt : kPlanesAt));
    const std::uint32_t bits = U16(bytes, info + (core ? kCoreBitsAt : kBitsAt));
    const std::uint32_t compression = core ? kBmpRgb : U32(bytes, info + kCompressionAt);
    const std::int64_t rows = std::llabs(height);
    if (width <= 0 || width > kLongestPictureSide || rows == 0 || rows > kLongestPictureSide ||
        planes != 1 || !IsKnownDepth(bits) || !FitsDepth(compression, bits)) {
        return std::nullopt;
    }
    // 3. The colour table (and the bit masks) lie between the headers and the pixel data.
    std::uint64_t tableBytes = 0;
    if (bits <= 8) {
        const std::uint64_t used = core ? 0 : U32(bytes, info + kColoursUsedAt);
        const std::uint64_t most = std::uint64_t{1} << bits;
        if (used > most) {
            return std::nullopt;
        }
        tableBytes = (used == 0 ? most : used) * (core ? 3 : 4);
    } else if (compression == kBmpBitFields && infoSize == kBmpInfoHeaderBytes) {
        tableBytes = kBmpBitMasksBytes;
    }
    if (pixelOffset < kBmpFileHeaderBytes + infoSize + tableBytes || pixelOffset > fileSize) {
        return std::nullopt;
    }
    // 4. The pixel data is all there: every row for plain pixels, the stated size for runs.
    const std::uint64_t available = fileSize - pixelOffset;
    if (compression == kBmpRle8 || compression == kBmpRle4) {
        const std::uint64_t stated = U32(bytes, info + kImageBytesAt);
        if (stated == 0 || stated > available) {
            return std::nullopt;
        }
    } else {
        const std::uint64_t rowBytes = BmpRowBytes(static_cast<std::uint64_t>(width), bits);
        if (rowBytes * static_cast<std::uint64_t>(rows) > available) {
            return std::nullopt;
        }
    }
    BmpHeaders headers{infoSize, width, height, bits, compression, pixelOffset};
    if (!core) {
        headers.dotsPerMeterX = static_cast<std::int32_t>(U32(bytes, info + kDotsPerMeterXAt));
        headers.dotsPerMeterY = static_cast<std::int32_t>(U32(bytes, info + kDotsPerMeterYAt));
    }
    return headers;
}
