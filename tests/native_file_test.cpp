// The platform's file layer, the same on every system: the reasons a failed open gives, by
// which the layers above decide (the settings tell "no file yet" from "cannot be read", and a
// replacement rewrites the file in place only where the folder allows no new file, never when
// another copy holds the new file), and the few operations on an open file.
#include "files/native_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "file_test_support.h"

namespace {

void Write(NativeFile& file, const std::string& bytes) {
    ASSERT_EQ(file.WriteAll(bytes.data(), bytes.size()), bytes.size());
}

struct ReasonCase {
    const char* what;
    std::function<FileError(NativeFile&)> open;
    FileError expected;
};

TEST(NativeFile, AFailedOpenSaysWhyAndChangesNothing) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("held.txt", "held");
    WriteFileBytes("taken.txt", "keep");
    std::filesystem::create_directory("folder");
    NativeFile holder;
    ASSERT_EQ(holder.OpenForReading("held.txt"), FileError::None);

    const auto replaced = [](const char* path) {
        return [path](NativeFile& f) { return ReplacementSteps::HoldCurrent(path, f); };
    };
    const auto takenNew = [](const char* path) {
        return [path](NativeFile& f) { return ReplacementSteps::TakeNew(path, f); };
    };
    // clang-format off
    const ReasonCase cases[] = {
        {"missing file",         [](NativeFile& f) { return f.OpenForReading("missing.txt"); }, FileError::NoSuchFile},
        {"missing folder",       [](NativeFile& f) { return f.OpenForReading("missing/a.txt"); }, FileError::NoSuchFile},
        {"no folder to create in", [](NativeFile& f) { return f.CreateNew("missing/new.csv"); }, FileError::NoSuchFile},
        {"empty name",           [](NativeFile& f) { return f.CreateNew(""); },                 FileError::NoSuchFile},
        {"nothing to replace",   replaced("missing.txt"),                                       FileError::NoSuchFile},
        {"a folder to read",     [](NativeFile& f) { return f.OpenForReading("folder"); },      FileError::NotRegularFile},
        {"a folder to replace",  replaced("folder"),                                            FileError::NotRegularFile},
        {"held, read",           [](NativeFile& f) { return f.OpenForReading("held.txt"); },    FileError::Held},
        {"held, replaced",       replaced("held.txt"),                                          FileError::Held},
        {"held, taken as new",   takenNew("held.txt"),                                          FileError::Held},
        {"name taken",           [](NativeFile& f) { return f.CreateNew("taken.txt"); },        FileError::NameTaken},
        {"name taken and held",  [](NativeFile& f) { return f.CreateNew("held.txt"); },         FileError::NameTaken},
    };
    // clang-format on
    for (const ReasonCase& row : cases) {
        SCOPED_TRACE(row.what);
        NativeFile file;
        EXPECT_EQ(row.open(file), row.expected);
        EXPECT_FALSE(file.IsOpen());
    }
    holder.Close();
    EXPECT_EQ(ReadFileBytes("held.txt"), "held");
    EXPECT_EQ(ReadFileBytes("taken.txt"), "keep");
    EXPECT_FALSE(FileExists("missing.txt"));
    EXPECT_TRUE(std::filesystem::is_empty("folder"));
}

// The program's pictures are only read, so a second running copy may read them at the same time.
TEST(NativeFile, SharedReadersDoNotKeepEachOtherOut) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("picture.bmp", "BM12");
    NativeFile first;
    ASSERT_EQ(first.OpenSharedForReading("picture.bmp"), FileError::None);
    NativeFile reader;
    ASSERT_EQ(reader.OpenSharedForReading("picture.bmp"), FileError::None);
    std::uint64_t size = 0;
    ASSERT_TRUE(reader.Size(size));
    EXPECT_EQ(size, 4u);
    char bytes[8] = {};
    EXPECT_EQ(reader.Read(bytes, sizeof bytes), 4);
    EXPECT_EQ(reader.Read(bytes, sizeof bytes), 0) << "the end of the file";
}

TEST(NativeFile, ReadsTheBytesThenZeroAtTheEnd) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("in.txt", std::string(5000, 'x'));
    NativeFile file;
    ASSERT_EQ(file.OpenForReading("in.txt"), FileError::None);
    char buffer[4096];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4096);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 904);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
}

// Taking back half a line must leave the next write right after the last whole line, and the
// bytes go out as given: no text mode widens LF or doubles a CR.
TEST(NativeFile, TruncateToMovesTheWritePositionWithTheEnd) {
    const ScopedWorkingDirectory here;
    NativeFile file;
    ASSERT_EQ(file.CreateNew("log.csv"), FileError::None);
    Write(file, "row\r\nha");
    ASSERT_TRUE(file.TruncateTo(5));
    std::uint64_t size = 0;
    ASSERT_TRUE(file.Size(size));
    EXPECT_EQ(size, 5u);
    Write(file, "next\n");
    EXPECT_TRUE(file.SyncData());
    EXPECT_TRUE(file.SyncAll());
    file.Close();
    EXPECT_EQ(ReadFileBytes("log.csv"), "row\r\nnext\n");
}

TEST(NativeFile, RemovesTheFileItHoldsAndClosesIt) {
    const ScopedWorkingDirectory here;
    const std::vector<std::pair<const char*, std::function<FileError(NativeFile&)>>> ways = {
        {"created new", [](NativeFile& f) { return f.CreateNew("a.csv"); }},
        {"taken new", [](NativeFile& f) { return ReplacementSteps::TakeNew("a.csv", f); }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        NativeFile file;
        ASSERT_EQ(open(file), FileError::None);
        Write(file, "header\r\n");
        EXPECT_TRUE(file.CloseAndRemoveIfNamedBy("a.csv"));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(FileExists("a.csv"));
    }
}

TEST(ReplacementSteps, TheNewFileTakesTheOldOnesPlaceInOneStep) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("Korvane.ini", "old\r\n");
    WriteFileBytes("Korvane.ini.new", "left by a killed save");
    NativeFile current;
    ASSERT_EQ(ReplacementSteps::HoldCurrent("Korvane.ini", current), FileError::None);
    NativeFile fresh;
    ASSERT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", fresh), FileError::None);
    Write(fresh, "new\r\n");
    ASSERT_TRUE(fresh.SyncAll());
    EXPECT_FALSE(CanLockNow("Korvane.ini")) << "held while the new file is written";
    EXPECT_FALSE(CanLockNow("Korvane.ini.new"));
    EXPECT_TRUE(ReplacementSteps::MoveOver(fresh, "Korvane.ini.new", current, "Korvane.ini"));
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_FALSE(current.IsOpen());
    EXPECT_EQ(ReadFileBytes("Korvane.ini"), "new\r\n");
    EXPECT_FALSE(FileExists("Korvane.ini.new"));
}

// A new file that another copy holds is in the middle of that copy's save: it is neither
// emptied nor taken for a folder that allows no new file (which would rewrite in place).
TEST(ReplacementSteps, AnotherCopysNewFileIsHeldNotTaken) {
    const ScopedWorkingDirectory here;
    NativeFile otherCopy;
    ASSERT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", otherCopy), FileError::None);
    Write(otherCopy, "theirs\r\n");
    NativeFile mine;
    EXPECT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", mine), FileError::Held);
    EXPECT_FALSE(mine.IsOpen());
    otherCopy.Close();
    EXPECT_EQ(ReadFileBytes("Korvane.ini.new"), "theirs\r\n");
}

}  // namespace
