// The settings file on every system: what a load makes of each file it may meet, and the bytes
// a save writes.
#include "files/settings_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "file_test_support.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The header and the two keys as a save writes them, each ending in CR LF. The rows below use them
// to build files that SettingsBytes cannot express, such as a file with a block missing, moved or
// misspelt.
const std::string kHeader = "Korvane Init File\r\n";
const std::string kOriginalKey = "Original-Scale:\r\n";
const std::string kModelKey = "Model-Scale:\r\n";

// NaN never equals itself, yet "NaN" in the file must read back as NaN.
bool SameValue(float a, float b) {
    // a == b also holds for 0 and -0, so a test that must tell the two signs apart checks
    // std::signbit as well.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// How a row prepares the settings path: no Assets folder at all, the folder without a file, a file
// holding the row's bytes, a directory at the path, or those bytes with a lock held on them by a
// HeldLock.
enum class OnDisk { NoFolder, Nothing, Bytes, Directory, LockedBytes };

// A missing file, or a missing folder, is the first start; anything else that cannot be read is
// a file the save must leave alone.
SettingsSource SourceOf(OnDisk onDisk) {
    switch (onDisk) {
        case OnDisk::NoFolder:
        case OnDisk::Nothing:
            return SettingsSource::NoFile;
        case OnDisk::Directory:
        case OnDisk::LockedBytes:
            return SettingsSource::Unreadable;
        // Any file that can be read counts as File, even an empty or junk one whose load keeps the
        // defaults, as in the "empty file" row.
        case OnDisk::Bytes:
            break;
    }
    return SettingsSource::File;
}

// One load row: what to put at the settings path, and the two scales LoadSettings must leave.
// bytes is unused for NoFolder, Nothing and Directory.
struct LoadCase {
    const char* name;
    OnDisk onDisk;
    std::string bytes;
    float originalScale;
    float modelScale;
};

// A line of 4076 bytes after the 19-byte header puts its CR on the last byte of a 4 KiB read and
// its LF on the first byte of the next one.
const std::string kLineAcrossReads(4076, 'x');

// clang-format off
const LoadCase kLoads[] = {
    // Without a readable header the defaults stand.
    {"no Assets folder",         OnDisk::NoFolder,    "",                                                   1, 87},
    {"no file",                  OnDisk::Nothing,     "",                                                   1, 87},
    {"empty file",               OnDisk::Bytes,       "",                                                   1, 87},
    {"header only",              OnDisk::Bytes,       kHeader,                                              1, 87},
    {"header without line end",  OnDisk::Bytes,       "Korvane Init File",                                  1, 87},
    {"header in other case",     OnDisk::Bytes,       "korvane init file\r\n" + kOriginalKey + "25\r\n" + kModelKey + "100\r\n", 1, 87},
    {"blank after header",       OnDisk::Bytes,       "Korvane Init File \r\n" + kOriginalKey + "25\r\n" + kModelKey + "100\r\n", 1, 87},
    {"byte-order mark",          OnDisk::Bytes,       "\xEF\xBB\xBF" + SettingsBytes("25", "100"),          1, 87},
    {"binary junk",              OnDisk::Bytes,       "\x7F\xFF\xFE\x01\x02\x80\x9F\r"s,                    1, 87},
    {"directory in its place",   OnDisk::Directory,   "",                                                   1, 87},
    {"held by another",          OnDisk::LockedBytes, SettingsBytes("25", "100"),                           1, 87},
    // Each block is looked for only where it belongs.
    {"both blocks",              OnDisk::Bytes,       SettingsBytes("25", "100"),                           25, 100},
    {"original value then end",  OnDisk::Bytes,       kHeader + kOriginalKey + "25\r\n",                    25, 87},
    {"original key then end",    OnDisk::Bytes,       kHeader + kOriginalKey,                               0, 87},
    {"original key, no line end", OnDisk::Bytes,      kHeader + "Original-Scale:",                          0, 87},
    {"model block second",       OnDisk::Bytes,       kHeader + kModelKey + "100\r\n",                      1, 87},
    {"model block after other",  OnDisk::Bytes,       kHeader + "Scale:\r\n" + kModelKey + "100\r\n",       1, 100},
    {"blank before a key",       OnDisk::Bytes,       kHeader + " Original-Scale:\r\n25\r\n" + kModelKey + "100\r\n", 1, 87},
    {"model key in lower case",  OnDisk::Bytes,       kHeader + kOriginalKey + "25\r\nmodel-scale:\r\n100\r\n", 25, 87},
    {"lines after the fifth",    OnDisk::Bytes,       SettingsBytes("25", "100") + kOriginalKey + "5\r\n" + kModelKey + "6\r\n", 25, 100},
    // Values are taken as ParseDecimal reads them: no "," for ".", no sign cleared, no range check.
    {"comma stops the number",   OnDisk::Bytes,       SettingsBytes("1,5", "100"),                          1, 100},
    {"negative",                 OnDisk::Bytes,       SettingsBytes("-2", "-0.5"),                          -2, -0.5f},
    {"float digits",             OnDisk::Bytes,       SettingsBytes("1.6000000238", "87"),                  1.6f, 87},
    {"zero",                     OnDisk::Bytes,       SettingsBytes("0", "0"),                              0, 0},
    {"not a number",             OnDisk::Bytes,       SettingsBytes("abc", ""),                             0, 0},
    {"words",                    OnDisk::Bytes,       SettingsBytes("nan", "+INFINITY"),                    kNaN, kInfinity},
    {"minus infinity",           OnDisk::Bytes,       SettingsBytes("1", "-Infinity"),                      1, -kInfinity},
    // Every line end a reader can meet.
    {"LF only",                  OnDisk::Bytes,       "Korvane Init File\nOriginal-Scale:\n25\nModel-Scale:\n100\n", 25, 100},
    {"CR only",                  OnDisk::Bytes,       "Korvane Init File\rOriginal-Scale:\r25\rModel-Scale:\r100\r", 25, 100},
    {"mixed line ends",          OnDisk::Bytes,       "Korvane Init File\rOriginal-Scale:\n25\r\nModel-Scale:\r100", 25, 100},
    {"zero bytes as line ends",  OnDisk::Bytes,       "Korvane Init File\0Original-Scale:\0" "25\0Model-Scale:\0" "100\0"s, 25, 100},
    {"CR LF across two reads",   OnDisk::Bytes,       kHeader + kLineAcrossReads + "\r\n" + kModelKey + "100\r\n", 1, 100},
};
// clang-format on

TEST(LoadSettings, SetsTheDefaultsThenWhatTheFileHoldsInItsPlace) {
    // Each row runs inside its own ScopedWorkingDirectory, so no file made by an earlier row can
    // be seen.
    for (const LoadCase& row : kLoads) {
        SCOPED_TRACE(row.name);
        ScopedWorkingDirectory dir;
        if (row.onDisk != OnDisk::NoFolder) {
            fs::create_directories("Assets");
        }
        if (row.onDisk == OnDisk::Directory) {
            fs::create_directory(kSettingsFilePath);
        } else if (row.onDisk == OnDisk::Bytes || row.onDisk == OnDisk::LockedBytes) {
            WriteFileBytes(kSettingsFilePath, row.bytes);
        }
        // An optional, so that only the LockedBytes row holds a lock. reset() drops it before the
        // file's bytes are compared.
        std::optional<HeldLock> other;
        if (row.onDisk == OnDisk::LockedBytes) {
            other.emplace(kSettingsFilePath);
            ASSERT_TRUE(other->locked());
        }

        // Values that are neither the defaults nor in any file: each must be overwritten.
        ScaleState state{3.0f, 4.0f, 250.0f, 2.5f};
        // Two traces from the table. In "original key then end" the key has no value line after
        // it, so originalScale becomes 0 while modelScale keeps the default 87. In "model block
        // second" the model key sits where the original key belongs, so neither block is found and
        // 1 and 87 stand.
        EXPECT_EQ(LoadSettings(state), SourceOf(row.onDisk));

        EXPECT_TRUE(SameValue(state.originalScale, row.originalScale)) << state.originalScale;
        EXPECT_TRUE(SameValue(state.modelScale, row.modelScale)) << state.modelScale;
        // The load touches only the two scales, so the sizes 250 and 2.5 must come through
        // unchanged.
        EXPECT_EQ(state.originalSize, 250.0f);
        EXPECT_EQ(state.modelSize, 2.5f);
        other.reset();
        if (row.onDisk == OnDisk::Bytes || row.onDisk == OnDisk::LockedBytes) {
            // Whatever the load made of the bytes, even junk or a locked file, it must not have
            // rewritten them.
            EXPECT_EQ(ReadFileBytes(kSettingsFilePath), row.bytes);
        }
    }
}

TEST(LoadSettings, ReleasesTheFileWhenDone) {
    ScopedWorkingDirectory dir;
    WriteFileBytes(kSettingsFilePath, SettingsBytes("25", "100"));
    ScaleState state;
    LoadSettings(state);
    // Taking the lock afresh shows that LoadSettings let go of the file when it returned.
    EXPECT_TRUE(CanLockNow(kSettingsFilePath));
}

// A damaged file of 50 MB must neither be held in memory whole nor change what is read around it.
TEST(LoadSettings, ReadsPastAHugeLine) {
    // 50u << 20 is 52,428,800 bytes.
    const std::string huge(50u << 20, 'x');
    struct HugeCase {
        const char* name;
        std::string bytes;
        float originalScale;
        float modelScale;
    };
    // clang-format off
    const HugeCase cases[] = {
        {"huge second line",     kHeader + huge + "\r\n" + kModelKey + "100\r\n",  1, 100},
        {"huge header line",     "Korvane Init File" + huge + "\r\n" + SettingsBytes("25", "100"), 1, 87},
        {"no line end at all",   huge,                                             1, 87},
    };
    // clang-format on
    for (const HugeCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScopedWorkingDirectory dir;
        WriteFileBytes(kSettingsFilePath, row.bytes);
        ScaleState state;
        LoadSettings(state);
        EXPECT_EQ(state.originalScale, row.originalScale);
        EXPECT_EQ(state.modelScale, row.modelScale);
    }
}

// Saves 1 : 87 with zero sizes. The bytes are spelt out one by one rather than built by
// SettingsBytes, so the format is pinned down apart from that helper.
TEST(SaveSettings, WritesTheFiftySevenBytesOfOneToEightySeven) {
    ScopedWorkingDirectory dir;
    fs::create_directories("Assets");
    SaveSettings(ScaleState{1.0f, 87.0f, 0.0f, 0.0f});
    const std::string expected =
        "\x4B\x6F\x72\x76\x61\x6E\x65\x20\x49\x6E\x69\x74\x20\x46\x69\x6C\x65\x0D\x0A"
        "\x4F\x72\x69\x67\x69\x6E\x61\x6C\x2D\x53\x63\x61\x6C\x65\x3A\x0D\x0A"
        "\x31\x0D\x0A"
        "\x4D\x6F\x64\x65\x6C\x2D\x53\x63\x61\x6C\x65\x3A\x0D\x0A"
        "\x38\x37\x0D\x0A";
    // Checked first, so a mistyped literal stops the test here instead of showing up as a save
    // fault.
    ASSERT_EQ(expected.size(), 57u);
    EXPECT_EQ(ReadFileBytes(kSettingsFilePath), expected);
    // The save must not keep the file locked once it returns.
    EXPECT_TRUE(CanLockNow(kSettingsFilePath));
}

// originalLine and modelLine are the exact texts expected on the two value lines of the saved
// file.
struct SaveCase {
    const char* name;
    float originalScale;
    float modelScale;
    const char* originalLine;
    const char* modelLine;
};

// clang-format off
const SaveCase kSaves[] = {
    // Each value in the fewest digits that read back as the same float.
    {"whole and half",         22.5f,     87,   "22.5",         "87"},
    {"one to 160",             1,         160,  "1",            "160"},
    {"float digits",           1.6f,      87,   "1.6000000238", "87"},
    {"zero",                   0,         0,    "0",            "0"},
    {"words",                  kInfinity, kNaN, "+Infinity",    "NaN"},
};
// clang-format on

TEST(SaveSettings, WritesTheRatioAndNotTheSizes) {
    for (const SaveCase& row : kSaves) {
        SCOPED_TRACE(row.name);
        ScopedWorkingDirectory dir;
        fs::create_directories("Assets");
        // The sizes 7 and 8 are passed so that a save writing them would change the bytes; only
        // the two scales may appear.
        SaveSettings(ScaleState{row.originalScale, row.modelScale, 7.0f, 8.0f});
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes(row.originalLine, row.modelLine));
    }
}

TEST(SaveSettings, ReplacesALongerFileWhole) {
    ScopedWorkingDirectory dir;
    // The earlier file is 1000 bytes longer than the new one, and the save must leave no tail of
    // it behind.
    WriteFileBytes(kSettingsFilePath, SettingsBytes("22.5", "160") + std::string(1000, 'z'));
    SaveSettings(ScaleState{1.0f, 87.0f, 0.0f, 0.0f});
    EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "87"));
}

// Three ways the file cannot be written. In each, nothing on disk may change and no .new file may
// be left.
TEST(SaveSettings, LeavesTheDiskAsItWasWhenTheFileCannotBeCreated) {
    enum class Obstacle { NoAssetsFolder, DirectoryInItsPlace, HeldByAnother };
    struct FailCase {
        const char* name;
        Obstacle obstacle;
    };
    const FailCase cases[] = {
        {"no Assets folder", Obstacle::NoAssetsFolder},
        {"directory in its place", Obstacle::DirectoryInItsPlace},
        {"held by another", Obstacle::HeldByAnother},
    };
    const std::string earlier = SettingsBytes("1", "160");
    for (const FailCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScopedWorkingDirectory dir;
        // NoAssetsFolder prepares nothing, because the fresh working folder has no Assets in it.
        if (row.obstacle == Obstacle::DirectoryInItsPlace) {
            fs::create_directories(kSettingsFilePath);
        } else if (row.obstacle == Obstacle::HeldByAnother) {
            WriteFileBytes(kSettingsFilePath, earlier);
        }
        std::optional<HeldLock> other;
        if (row.obstacle == Obstacle::HeldByAnother) {
            other.emplace(kSettingsFilePath);
            ASSERT_TRUE(other->locked());
        }

        SaveSettings(ScaleState{22.5f, 87.0f, 0.0f, 0.0f});
        other.reset();

        switch (row.obstacle) {
            case Obstacle::NoAssetsFolder:
                // The save must not create the folder it needs.
                EXPECT_FALSE(FileExists("Assets"));
                break;
            case Obstacle::DirectoryInItsPlace:
                // The directory must still be there and still empty: nothing was written into it.
                EXPECT_TRUE(fs::is_directory(kSettingsFilePath));
                EXPECT_TRUE(fs::is_empty(kSettingsFilePath));
                break;
            case Obstacle::HeldByAnother:
                EXPECT_EQ(ReadFileBytes(kSettingsFilePath), earlier);
                break;
        }
        // No .new file may remain beside the settings path in any case, even when the save stopped
        // early.
        EXPECT_FALSE(FileExists(std::string(kSettingsFilePath) + ".new"));
    }
}

// The program's paths need no code page: in a folder whose name holds umlauts and an "Ω" the
// save writes the same bytes, and the load reads them back.
TEST(SaveSettings, WorksInAFolderWhoseNameNoCodePageHolds) {
    ScopedWorkingDirectory dir(kUmlautFolder);
    fs::create_directory("Assets");
    // Two saves in a row and then a load, so both writing and reading pass through the folder's
    // name.
    SaveSettings(ScaleState{1.0f, 87.0f, 0.0f, 0.0f});
    EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "87"));
    SaveSettings(ScaleState{22.5f, 160.0f, 0.0f, 0.0f});
    ScaleState loaded;
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::File);
    EXPECT_EQ(loaded.originalScale, 22.5f);
    EXPECT_EQ(loaded.modelScale, 160.0f);
    EXPECT_FALSE(FileExists(std::string(kSettingsFilePath) + ".new"));
    EXPECT_TRUE(CanLockNow(kSettingsFilePath)) << "released after each";
}

TEST(SaveSettings, SavedRatioLoadsBack) {
    struct RoundTrip {
        float originalScale;
        float modelScale;
    };
    const RoundTrip cases[] = {
        {1, 160}, {22.5f, 1}, {1, 87}, {0.1f, 1.6f}, {kInfinity, kNaN},
    };
    // loaded starts at 3 and 4, so a load that found nothing could not pass by chance. SameValue
    // lets a saved NaN match the NaN read back.
    for (const RoundTrip& row : cases) {
        SCOPED_TRACE(std::to_string(row.originalScale) + " : " + std::to_string(row.modelScale));
        ScopedWorkingDirectory dir;
        fs::create_directories("Assets");
        const ScaleState saved{row.originalScale, row.modelScale, 0.0f, 0.0f};
        SaveSettings(saved);
        ScaleState loaded{3.0f, 4.0f, 0.0f, 0.0f};
        LoadSettings(loaded);
        EXPECT_TRUE(SameValue(loaded.originalScale, saved.originalScale)) << loaded.originalScale;
        EXPECT_TRUE(SameValue(loaded.modelScale, saved.modelScale)) << loaded.modelScale;
    }
}

struct BadSettingsCase {
    const char* name;
    std::string bytes;
    float originalScale;
    float modelScale;
};

// A trace of "zero lines after the keys": the value line after the original key is empty, so
// originalScale is 0. The zero bytes then add empty lines, which pushes the model key out of its
// place, so modelScale keeps 87. In "zero value lines" each key is followed by an empty line,
// giving 0 and 0.
TEST(BadSettingsFile, LoadsZeroBytesAndOutOfRangeValuesAndLeavesTheFileAsItWas) {
    // clang-format off
    const BadSettingsCase cases[] = {
        // A zero byte ends a line, so every zero is an empty line of its own.
        {"only zero bytes",           std::string(10000, '\0'),                              1, 87},
        {"zero lines after the keys", "Korvane Init File\r\nOriginal-Scale:\r\n\0\0\0\r\nModel-Scale:\r\n\0\0"s, 0, 87},
        {"zero value lines",          "Korvane Init File\0Original-Scale:\0\0Model-Scale:\0\0"s, 0, 0},
        // Out of the float's range: an infinity or a zero with the number's sign.
        {"too large",                 SettingsBytes("1e39", "-1e39"),                        kInfinity, -kInfinity},
        {"far too large",             SettingsBytes("1e999999", "1" + std::string(5000, '0')), kInfinity, kInfinity},
        {"too small",                 SettingsBytes("1e-50", "-1e-999999"),                  0, -0.0f},
        {"FLT_MAX and the tie above", SettingsBytes("3.4028235e38", "3.4028236e38"),         3.4028235e38f, kInfinity},
    };
    // clang-format on
    for (const BadSettingsCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScopedWorkingDirectory dir;
        WriteFileBytes(kSettingsFilePath, row.bytes);
        ScaleState state{3.0f, 4.0f, 0.0f, 0.0f};
        LoadSettings(state);
        EXPECT_EQ(state.originalScale, row.originalScale);
        EXPECT_EQ(state.modelScale, row.modelScale);
        // EXPECT_EQ counts -0 and 0 as equal, so the sign is checked apart, for example the -0.0f
        // that "-1e-999999" must give.
        EXPECT_EQ(std::signbit(state.modelScale), std::signbit(row.modelScale));
        // A load must never rewrite a file, however bad its contents.
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath), row.bytes);
    }
}

TEST(BadSettingsFile, NoAssetsFolderLeavesTheDefaults) {
    ScopedWorkingDirectory dir;
    ScaleState state{3.0f, 4.0f, 0.0f, 0.0f};
    // Without the Assets folder the load still puts 1 and 87 over the 3 and 4, and it must not
    // create the folder.
    LoadSettings(state);
    EXPECT_EQ(state.originalScale, 1.0f);
    EXPECT_EQ(state.modelScale, 87.0f);
    EXPECT_FALSE(FileExists("Assets"));
}

}  // namespace
