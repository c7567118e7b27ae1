// The check of a picture file's bytes on arbitrary bytes, which anyone can put in the Assets
// folder: it must not crash or read past the bytes (the fuzz build has the address sanitizer, and
// the check sees a block of exactly the input's size), and what it takes must hold up: its sides
// are within the longest side, more bytes at the end never make it damaged, and other pixel
// bytes give the same answer, since only the headers may decide.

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

// The sides as the format stores them: 16 bits without a sign in the 12-byte core header,
// 32 bits with a sign in the others, a negative height for rows stored top down.
bool SidesWithinTheLongest(std::string_view bytes) {
    const std::size_t info = kBmpFileHeaderBytes;
    const bool core = Field(bytes, info, 4) == kBmpCoreHeaderBytes;
    const std::int64_t width =
        core ? std::int64_t{Field(bytes, info + 4, 2)}
             : std::int64_t{static_cast<std::int32_t>(Field(bytes, info + 4, 4))};
    const std::int64_t height =
        core ? std::int64_t{Field(bytes, info + 6, 2)}
             : std::int64_t{static_cast<std::int32_t>(Field(bytes, info + 8, 4))};
    return width >= 1 && width <= kLongestPictureSide && height != 0 &&
           std::llabs(height) <= kLongestPictureSide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = InputText(data, size);
    if (!Whole(bytes)) {
        return 0;
    }
    const std::string what = Printable(bytes.substr(0, 80)) + (bytes.size() > 80 ? "..." : "");
    Require(SidesWithinTheLongest(bytes), "a whole picture with a side out of bounds", what);

    std::string longer(bytes);
    longer.append(5, '\xFF');
    Require(Whole(longer), "more bytes at the end made a whole picture damaged", what);

    // The pixel data starts at the offset in the file header, which a whole picture has inside
    // the file.
    const std::size_t pixelOffset = Field(bytes, kPixelOffsetAt, 4);
    Require(pixelOffset <= bytes.size(), "a whole picture's pixel data starts past its end", what);
    std::string repainted(bytes);
    for (std::size_t i = pixelOffset; i < repainted.size(); ++i) {
        repainted[i] = static_cast<char>(~repainted[i]);
    }
    Require(Whole(repainted), "other pixel bytes made a whole picture damaged", what);
    return 0;
}
