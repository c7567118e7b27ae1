// The check of a picture file's bytes on arbitrary bytes, which anyone can put in the Assets
// folder: it must not crash or read past the bytes (the fuzz build has the address sanitizer, and
// the check sees a block of exactly the input's size), and what it takes must hold up: its sides
// are within the longest side, its pixel data as a reader walks it lies in the file, more bytes
// at the end never make it damaged, and other pixel bytes give the same answer, since only the
// headers may decide.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "files/picture_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Where the file header keeps the offset of the pixel data.
constexpr std::size_t kPixelOffsetAt = 10;

// The check on a copy in a block of exactly the text's size, so that a read past the end of the
// bytes is a read past the block.
bool Whole(std::string_view bytes) {
    const auto block = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return IsWholeBmp(std::string_view(block.get(), bytes.size()));
}

std::uint32_t Field(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i > 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i - 1]);
    }
    return value;
}

// The fields of the headers as a reader takes them: in the 12-byte core header 16-bit sides
// without a sign and no compression, in the others 32-bit sides with a sign; a negative height
// stores the rows top down.
struct Header {
    std::int64_t width = 0;
    std::int64_t rows = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageBytes = 0;
    std::uint32_t pixelOffset = 0;
};

Header Read(std::string_view bytes) {
    const std::size_t info = kBmpFileHeaderBytes;
    Header header;
    header.pixelOffset = Field(bytes, kPixelOffsetAt, 4);
    if (Field(bytes, info, 4) == kBmpCoreHeaderBytes) {
        header.width = Field(bytes, info + 4, 2);
        header.rows = Field(bytes, info + 6, 2);
        header.bits = Field(bytes, info + 10, 2);
        return header;
    }
    header.width = static_cast<std::int32_t>(Field(bytes, info + 4, 4));
    header.rows = std::llabs(static_cast<std::int32_t>(Field(bytes, info + 8, 4)));
    header.bits = Field(bytes, info + 14, 2);
    header.compression = Field(bytes, info + 16, 4);
    header.imageBytes = Field(bytes, info + 20, 4);
    return header;
}

// Where the pixel data that a reader walks ends: runs take the stated size; plain rows take their
// bits in whole bytes, then as many more as bring each row to a whole number of 32-bit words.
std::uint64_t PixelEnd(const Header& header) {
    constexpr std::uint32_t kRuns8 = 1;
    constexpr std::uint32_t kRuns4 = 2;
    if (header.compression == kRuns8 || header.compression == kRuns4) {
        return std::uint64_t{header.pixelOffset} + header.imageBytes;
    }
    std::uint64_t row = (static_cast<std::uint64_t>(header.width) * header.bits + 7) / 8;
    while (row % 4 != 0) {
        ++row;
    }
    return header.pixelOffset + row * static_cast<std::uint64_t>(header.rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = InputText(data, size);
    if (!Whole(bytes)) {
        return 0;
    }
    const std::string what = Printable(bytes.substr(0, 80)) + (bytes.size() > 80 ? "..." : "");
    const Header header = Read(bytes);
    Require(header.width >= 1 && header.width <= kLongestPictureSide && header.rows >= 1 &&
                header.rows <= kLongestPictureSide,
            "a whole picture with a side out of bounds", what);
    Require(PixelEnd(header) <= bytes.size(), "a whole picture's pixel data runs past its end",
            what);

    std::string longer(bytes);
    longer.append(5, '\xFF');
    Require(Whole(longer), "more bytes at the end made a whole picture damaged", what);

    std::string repainted(bytes);
    for (std::size_t i = header.pixelOffset; i < repainted.size(); ++i) {
        repainted[i] = static_cast<char>(~repainted[i]);
    }
    Require(Whole(repainted), "other pixel bytes made a whole picture damaged", what);
    return 0;
}
