/*
 * Tests IsWholeBmp, which judges whether a run of bytes makes a complete BMP file, and
 * ReadPictureFile, which reads a picture file up to a size limit. Bmp builds a file from header
 * fields and works out every derived size unless a field overrides it, so each case changes one
 * promise and leaves the rest consistent. Cut and CutAgreeing shorten a file, and CutAgreeing also
 * rewrites the file header's size. Whole runs the check on a copy of exactly the file's size.
 * Three tables feed well-formed, damaged and padded-row files through Whole, and the file tests
 * run inside a scoped working directory.
 */
#include "files/picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "file_test_support.h"
#include "files/picture_names.h"

namespace {

// Appends the low 16 bits in little-endian order and drops any higher bits, so a negative width
// cast to uint64 keeps only its two's-complement low bytes.
void Put16(std::string& out, std::uint64_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Writes the low half first, so Put32(out, 0x01020304) appends the bytes 04 03 02 01.
void Put32(std::string& out, std::uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

// A BMP file as a writer lays it out, each field open to change. The colour table, the bit masks
// and the pixel data are written as the header asks for them unless a field says otherwise, and
// the file header's size and offset are the true ones plus a shift.
struct Bmp {
    std::uint32_t header = kBmpInfoHeaderBytes;
    std::int64_t width = 5;
    std::int64_t height = 2;
    std::uint32_t planes = 1;
    std::uint32_t bits = 24;
    std::uint32_t compression = kBmpRgb;
    std::uint32_t imageBytes = 0;  // the stated size of the pixel data, which runs need
    std::uint32_t coloursUsed = 0;
    // What is written: -1 for what the header asks for.
    std::int64_t tableEntries = -1;
    // rowBytes sets the size of each row before it is multiplied by the height. pixelBytes sets
    // the total and wins over both rowBytes and the run size.
    std::int64_t rowBytes = -1;
    std::int64_t pixelBytes = -1;
    // The two shifts change only the stated offset and the stated file size; the bytes laid out
    // stay the same.
    std::int64_t offsetShift = 0;
    std::int64_t fileSizeShift = 0;

    // A core header holds width, height, planes and bit depth in 16-bit fields, and its colour
    // table uses 3-byte entries.
    bool Core() const { return header == kBmpCoreHeaderBytes; }

    std::string Bytes() const {
        std::string info;
        Put32(info, header);
        if (Core()) {
            Put16(info, static_cast<std::uint64_t>(width));
            Put16(info, static_cast<std::uint64_t>(height));
            Put16(info, planes);
            Put16(info, bits);
        } else {
            Put32(info, static_cast<std::uint64_t>(width));
            Put32(info, static_cast<std::uint64_t>(height));
            Put16(info, planes);
            Put16(info, bits);
            Put32(info, compression);
            Put32(info, imageBytes);
            Put32(info, 2835);  // 72 dots per inch, in dots per metre, across and down
            Put32(info, 2835);
            Put32(info, coloursUsed);
            Put32(info, 0);  // the colours that matter: all
        }
        // Pads larger headers, such as V4 and V5, with zeros after the written fields. A header
        // size smaller than the written fields cuts them off, so header 0 leaves no info header at
        // all, not even its own size field.
        info.resize(header, '\0');

        std::int64_t entries = tableEntries;
        if (entries < 0) {
            // Depths above 8 get no table. Otherwise the table has coloursUsed entries, or 2^bits
            // when coloursUsed is zero: 4 bits gives 16 entries, and 1 bit in a core header gives
            // 2 entries of 3 bytes.
            entries = bits > 8 ? 0 : coloursUsed != 0 ? coloursUsed : std::int64_t{1} << bits;
        }
        std::string table(static_cast<std::size_t>(entries) * (Core() ? 3 : 4), '\x5A');
        // Separate masks follow only a plain info header; with the larger header sizes none are
        // appended.
        if (compression == kBmpBitFields && header == kBmpInfoHeaderBytes) {
            table += std::string(kBmpBitMasksBytes, '\x0F');
        }

        std::int64_t pixels = pixelBytes;
        if (pixels < 0) {
            // Rows are padded to whole 32-bit words. The default 5 pixels of 24 bits give (120 +
            // 31) / 32 * 4 = 16 bytes per row, and two rows give 32.
            const std::int64_t row = rowBytes >= 0 ? rowBytes : (width * bits + 31) / 32 * 4;
            // Run-length data has no row size, so exactly imageBytes is written. A negative
            // height, meaning rows stored top down, counts by its magnitude.
            pixels = compression == kBmpRle8 || compression == kBmpRle4
                         ? imageBytes
                         : row * (height < 0 ? -height : height);
        }

        // This is the true offset: the pixels begin right after the file header, the info header
        // and the table with any masks.
        const std::int64_t offset =
            static_cast<std::int64_t>(kBmpFileHeaderBytes + info.size() + table.size());
        std::string file = "BM";
        // Shifting by minus the whole file's size states a size of zero, which is what the case
        // "no size in the file header" does.
        Put32(file, static_cast<std::uint64_t>(offset + pixels + fileSizeShift));
        Put32(file, 0);
        Put32(file, static_cast<std::uint64_t>(offset + offsetShift));
        return file + info + table + std::string(static_cast<std::size_t>(pixels), '\xA5');
    }
};

// Builds the default Bmp with one change applied and returns its bytes, for the damaged table.
std::string With(const std::function<void(Bmp&)>& change) {
    Bmp bmp;
    change(bmp);
    return bmp.Bytes();
}

// The file without its last `count` bytes, its header still promising them.
std::string Cut(const std::string& bytes, std::size_t count) {
    // count must be at most bytes.size(). The size field in the file header is left as it was
    // written.
    return bytes.substr(0, bytes.size() - count);
}

// The same, with the size in the file header made to agree with the cut: only what the other
// headers promise can then tell that bytes are missing.
std::string CutAgreeing(const std::string& bytes, std::size_t count) {
    std::string cut = Cut(bytes, count);
    std::string size;
    Put32(size, cut.size());
    // The size field sits right after the two-byte magic, at offset 2.
    cut.replace(2, 4, size);
    return cut;
}

// IsWholeBmp on a copy in a block of exactly the file's size, so that a read past the end of the
// bytes is a read past the block, which the sanitizer build reports.
bool Whole(const std::string& bytes) {
    // A fresh block is used instead of bytes.data() because a std::string keeps a terminator, and
    // possibly spare capacity, after its bytes; a read one byte too far would land there and go
    // unreported.
    const auto block = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return IsWholeBmp(std::string_view(block.get(), bytes.size()));
}

struct WellFormedCase {
    const char* name;
    Bmp bmp;
};

TEST(WholeBmp, EveryHeaderDepthAndCompressionAPictureCanHaveIsTaken) {
    // Works like With but keeps the Bmp itself, because the table stores Bmp values and calls
    // Bytes() inside the loop.
    const auto make = [](const std::function<void(Bmp&)>& change) {
        Bmp bmp;
        change(bmp);
        return bmp;
    };
    // clang-format off
    const WellFormedCase cases[] = {
        {"24 bits, as the shipped pictures", Bmp{}},
        {"core header, 1 bit",          make([](Bmp& b) { b.header = kBmpCoreHeaderBytes; b.bits = 1; })},
        {"core header, 8 bits",         make([](Bmp& b) { b.header = kBmpCoreHeaderBytes; b.bits = 8; })},
        {"core header, 24 bits",        make([](Bmp& b) { b.header = kBmpCoreHeaderBytes; })},
        {"4 bits, full table",          make([](Bmp& b) { b.bits = 4; })},
        {"8 bits, two colours used",    make([](Bmp& b) { b.bits = 8; b.coloursUsed = 2; })},
        {"16 bits, masks after header", make([](Bmp& b) { b.bits = 16; b.compression = kBmpBitFields; })},
        {"32 bits, plain",              make([](Bmp& b) { b.bits = 32; })},
        {"RGB masks header",            make([](Bmp& b) { b.header = kBmpRgbMasksHeaderBytes; b.bits = 16; b.compression = kBmpBitFields; })},
        {"RGBA masks header",           make([](Bmp& b) { b.header = kBmpRgbaMasksHeaderBytes; b.bits = 32; b.compression = kBmpBitFields; })},
        {"V4 header",                   make([](Bmp& b) { b.header = kBmpV4HeaderBytes; })},
        {"V5 header, 32 bit fields",    make([](Bmp& b) { b.header = kBmpV5HeaderBytes; b.bits = 32; b.compression = kBmpBitFields; })},
        {"runs of 8 bits",              make([](Bmp& b) { b.bits = 8; b.compression = kBmpRle8; b.imageBytes = 6; })},
        {"runs of 4 bits",              make([](Bmp& b) { b.bits = 4; b.compression = kBmpRle4; b.imageBytes = 1; })},
        {"rows top down",               make([](Bmp& b) { b.height = -2; })},
        {"the longest sides",           make([](Bmp& b) { b.bits = 1; b.width = kLongestPictureSide; b.height = -kLongestPictureSide; })},
        {"a gap before the pixels",     make([](Bmp& b) { b.offsetShift = 4; b.pixelBytes = 4 + 32; })},
        {"more bytes than promised",    make([](Bmp& b) { b.pixelBytes = 100; })},
        {"no size in the file header",  make([](Bmp& b) { b.fileSizeShift = -static_cast<std::int64_t>(Bmp{}.Bytes().size()); })},
    };
    // clang-format on
    for (const WellFormedCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Whole(row.bmp.Bytes()));
    }
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};

TEST(WholeBmp, DamagedOrStrangeHeadersAreRefused) {
    // Many cases set pixelBytes to 32, the two rows the default 5 × 2 picture needs, so that only
    // the changed field is wrong. "the lowest height" uses INT32_MIN, whose magnitude does not fit
    // in a 32-bit int. "core table a colour short" gives a 1-bit core picture one entry where it
    // needs two.
    const std::string intact = Bmp{}.Bytes();
    // clang-format off
    const DamagedCase cases[] = {
        // Cut short.
        {"zero bytes",                  ""},
        {"only the magic",              "BM"},
        {"cut in the file header",      intact.substr(0, 10)},
        {"cut in the info header",      intact.substr(0, 30)},
        {"cut in the info header, size agreeing", CutAgreeing(intact, intact.size() - 30)},
        {"cut in the pixels",           intact.substr(0, 60)},
        {"last pixel byte missing",     Cut(intact, 1)},
        {"V5 header cut, size agreeing", CutAgreeing(With([](Bmp& b) { b.header = kBmpV5HeaderBytes; b.pixelBytes = 0; }), 20)},
        // Headers that promise what the file does not hold.
        {"huge sides",                  With([](Bmp& b) { b.width = 30000; b.height = 30000; b.pixelBytes = 32; })},
        {"huge width alone",            With([](Bmp& b) { b.width = 30000; b.pixelBytes = 32; })},
        {"offset past the end",         With([](Bmp& b) { b.offsetShift = 5000; })},
        {"offset one past the end",     With([](Bmp& b) { b.offsetShift = 33; })},
        {"offset inside the header",    With([](Bmp& b) { b.offsetShift = -1; b.pixelBytes = 33; })},
        {"offset inside the table",     With([](Bmp& b) { b.bits = 8; b.offsetShift = -1; b.pixelBytes = 17; })},
        {"core table a colour short",   With([](Bmp& b) { b.header = kBmpCoreHeaderBytes; b.bits = 1; b.tableEntries = 1; b.pixelBytes = 8 + 2; })},
        {"no room for the bit masks",   With([](Bmp& b) { b.bits = 16; b.compression = kBmpBitFields; b.offsetShift = -static_cast<std::int64_t>(kBmpBitMasksBytes); })},
        {"file size beyond the end",    With([](Bmp& b) { b.fileSizeShift = 1; })},
        {"32 bits in 24 bits' data",    With([](Bmp& b) { b.bits = 32; b.rowBytes = 16; })},
        {"runs with no stated size",    With([](Bmp& b) { b.bits = 8; b.compression = kBmpRle8; b.imageBytes = 0; b.pixelBytes = 6; })},
        {"runs past the end",           With([](Bmp& b) { b.bits = 8; b.compression = kBmpRle8; b.imageBytes = 7; b.pixelBytes = 6; })},
        // Headers no picture has.
        {"zero width",                  With([](Bmp& b) { b.width = 0; })},
        {"negative width",              With([](Bmp& b) { b.width = -16; b.pixelBytes = 32; })},
        {"width one past the longest",  With([](Bmp& b) { b.width = kLongestPictureSide + 1; b.bits = 1; })},
        {"height one past the longest", With([](Bmp& b) { b.height = -(kLongestPictureSide + 1); b.bits = 1; b.width = 1; })},
        {"zero height",                 With([](Bmp& b) { b.height = 0; b.pixelBytes = 32; })},
        {"the lowest height",           With([](Bmp& b) { b.height = std::numeric_limits<std::int32_t>::min(); b.pixelBytes = 32; })},
        {"core header, zero height",    With([](Bmp& b) { b.header = kBmpCoreHeaderBytes; b.height = 0; b.pixelBytes = 32; })},
        {"bit depth 7",                 With([](Bmp& b) { b.bits = 7; })},
        {"bit depth 0",                 With([](Bmp& b) { b.bits = 0; b.pixelBytes = 32; })},
        {"two planes",                  With([](Bmp& b) { b.planes = 2; })},
        {"no plane",                    With([](Bmp& b) { b.planes = 0; })},
        {"more colours than the depth", With([](Bmp& b) { b.bits = 1; b.coloursUsed = 3; })},
        {"unknown compression",         With([](Bmp& b) { b.compression = 9; })},
        {"compressed as a PNG",         With([](Bmp& b) { b.compression = 5; b.imageBytes = 32; })},
        {"runs of 8 in 4 bits",         With([](Bmp& b) { b.bits = 4; b.compression = kBmpRle8; b.imageBytes = 6; })},
        {"runs of 4 in 8 bits",         With([](Bmp& b) { b.bits = 8; b.compression = kBmpRle4; b.imageBytes = 6; })},
        {"bit fields in 24 bits",       With([](Bmp& b) { b.compression = kBmpBitFields; })},
        {"unknown info header size",    With([](Bmp& b) { b.header = kBmpInfoHeaderBytes + 1; })},
        {"an OS/2 header of 64 bytes",  With([](Bmp& b) { b.header = 64; })},
        {"info header size 0",          With([](Bmp& b) { b.header = 0; })},
        // Not a BMP at all, though named like one.
        {"another magic",               "BA" + intact.substr(2)},
        {"PNG bytes",                   "\x89PNG\r\n\x1a\n" + std::string(800, '\0')},
        {"text",                        "BM is what this file starts with, and nothing more"},
    };
    // clang-format on
    for (const DamagedCase& row : cases) {
        SCOPED_TRACE(row.name);
        // offsetShift 33 puts the stated offset past all 32 pixel bytes. A shift of -1, with one
        // pixel byte more than the rows need, points one byte into the header or the table while
        // enough bytes still follow it.
        EXPECT_FALSE(Whole(row.bytes));
    }
}

struct PaddedRowCase {
    std::int64_t width;
    std::uint32_t bits;
    std::size_t rowBytes;  // what a row takes in the file, padded to a whole number of 32-bit words
};

// The pixel rows are padded, so a file that lacks less than a row, or lacks only the padding, can
// still be as long as its file header says: the padded size of the rows tells.
TEST(WholeBmp, EveryRowWithItsPaddingMustBeThere) {
    // Row sizes are padded to 32-bit words: 70 pixels of 24 bits take 210 bytes, rounded up to
    // 212, and 33 one-bit pixels take 5 bytes, rounded up to 8.
    const PaddedRowCase cases[] = {
        {70, 24, 212},  // the shipped key pictures: 210 bytes of pixels
        {16, 24, 48},   // the shipped small pictures: no padding
        {1, 1, 4},     {32, 1, 4}, {33, 1, 8}, {7, 4, 4},   {9, 4, 8},   {5, 8, 8},
        {3, 16, 8},    {2, 16, 4}, {1, 24, 4}, {5, 24, 16}, {3, 32, 12},
    };
    for (const PaddedRowCase& row : cases) {
        SCOPED_TRACE(std::to_string(row.width) + " pixels of " + std::to_string(row.bits) +
                     " bits");
        Bmp bmp;
        bmp.width = row.width;
        bmp.height = 20;
        bmp.bits = row.bits;
        bmp.rowBytes = static_cast<std::int64_t>(row.rowBytes);
        const std::string whole = bmp.Bytes();
        EXPECT_TRUE(Whole(whole));
        // Drops one byte while the file header's size is made to agree, so only the rows' padded
        // size can reveal the loss.
        EXPECT_FALSE(Whole(CutAgreeing(whole, 1)));
        // Rounds up to whole bytes but not to words: 33 pixels of 1 bit give (33 + 7) / 8 = 5
        // bytes.
        const std::size_t unpadded = (static_cast<std::size_t>(row.width) * row.bits + 7) / 8;
        // A row that needs no padding, such as 16 pixels of 24 bits (48 bytes), has nothing to
        // leave out, so the check is skipped.
        if (unpadded < row.rowBytes) {
            // Bytes() then lays out rows of the unpadded size and states a file size to match, so
            // the file header agrees and only the missing padding is at fault.
            bmp.rowBytes = static_cast<std::int64_t>(unpadded);
            EXPECT_FALSE(Whole(bmp.Bytes())) << "rows without their padding";
        }
    }
}

TEST(PictureFile, TheShippedPicturesAreReadWhole) {
    ScopedWorkingDirectory folder;
    folder.CopyPictures();
    for (const char* path : kPictureFiles) {
        SCOPED_TRACE(path);
        std::string bytes;
        // Each shipped picture must be read in full, byte for byte, and must pass the check.
        ASSERT_TRUE(ReadPictureFile(path, bytes));
        EXPECT_EQ(bytes, ReadFileBytes(path));
        EXPECT_TRUE(Whole(bytes));
    }
}

TEST(PictureFile, OnlyAFileIsReadAndAFailedReadLeavesNoBytes) {
    ScopedWorkingDirectory folder;
    std::filesystem::create_directories("Assets/paste.bmp");
    std::string bytes = "from before";
    EXPECT_FALSE(ReadPictureFile("Assets/paste.bmp", bytes)) << "a folder";
    // A failed read empties the output, so bytes left from an earlier read never reach the caller.
    EXPECT_TRUE(bytes.empty());
    bytes = "from before";
    EXPECT_FALSE(ReadPictureFile("Assets/missing.bmp", bytes)) << "no file";
    EXPECT_TRUE(bytes.empty());
}

TEST(PictureFile, AFileLargerThanAnyPictureIsNotRead) {
    ScopedWorkingDirectory folder;
    std::string bytes;
    WriteFileBytes("big.bmp", std::string(kMostPictureFileBytes, 'x'));
    // The limit includes its own size, and the read does not look at the contents: a file of 'x'
    // bytes at exactly the limit is read.
    EXPECT_TRUE(ReadPictureFile("big.bmp", bytes)) << "the largest size is read";
    EXPECT_EQ(bytes.size(), kMostPictureFileBytes);
    WriteFileBytes("big.bmp", std::string(kMostPictureFileBytes + 1, 'x'));
    // bytes still holds the previous read here, so the emptiness checked next shows that a refused
    // read clears it.
    EXPECT_FALSE(ReadPictureFile("big.bmp", bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
