// The reasons the platform's file layer gives for a failed open. The layers above decide by them:
// the settings tell "no file yet" from "cannot be read", and a replacement rewrites the file in
// place only where the folder allows no new file, never when another copy holds the new file.
#include "files/native_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "file_test_support.h"
#include "unprivileged_child.h"

namespace {

struct ReasonCase {
    const char* what;
    std::function<FileError(NativeFile&)> open;
    FileError expected;
    int expectedErrno;
};

TEST(NativeFile, AFailedOpenSaysWhyInItsResultAndInErrno) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("held.txt", "held");
    WriteFileBytes("taken.txt", "keep");
    std::filesystem::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    NativeFile holder;
    ASSERT_EQ(holder.OpenForReading("held.txt"), FileError::None);

    const ReasonCase cases[] = {
        {"missing file", [](NativeFile& f) { return f.OpenForReading("missing.txt"); },
         FileError::NoSuchFile, ENOENT},
        {"missing folder", [](NativeFile& f) { return f.CreateOrEmpty("missing/new.txt"); },
         FileError::NoSuchFile, ENOENT},
        {"a folder", [](NativeFile& f) { return f.OpenForReading("folder"); },
         FileError::NotRegularFile, EINVAL},
        {"a FIFO", [](NativeFile& f) { return f.OpenSharedForReading("fifo"); },
         FileError::NotRegularFile, EINVAL},
        {"held, read", [](NativeFile& f) { return f.OpenForReading("held.txt"); }, FileError::Held,
         EWOULDBLOCK},
        {"held, emptied", [](NativeFile& f) { return f.CreateOrEmpty("held.txt"); },
         FileError::Held, EWOULDBLOCK},
        {"name taken", [](NativeFile& f) { return f.CreateNew("taken.txt"); }, FileError::NameTaken,
         EEXIST},
    };
    for (const ReasonCase& row : cases) {
        SCOPED_TRACE(row.what);
        NativeFile file;
        errno = 0;
        EXPECT_EQ(row.open(file), row.expected);
        EXPECT_EQ(errno, row.expectedErrno);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadFileBytes("held.txt"), "held");
    EXPECT_EQ(ReadFileBytes("taken.txt"), "keep");
}

// The program's pictures are only read, so a second running copy may read them at the same time.
TEST(NativeFile, ASharedReadIsNotKeptOutByAHolder) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("picture.bmp", "BM12");
    NativeFile holder;
    ASSERT_EQ(holder.OpenForReading("picture.bmp"), FileError::None);
    NativeFile reader;
    ASSERT_EQ(reader.OpenSharedForReading("picture.bmp"), FileError::None);
    std::uint64_t size = 0;
    ASSERT_TRUE(reader.Size(size));
    EXPECT_EQ(size, 4u);
    char bytes[8] = {};
    EXPECT_EQ(reader.Read(bytes, sizeof bytes), 4);
    EXPECT_EQ(reader.Read(bytes, sizeof bytes), 0) << "the end of the file";
}

// Taking back half a line must leave the next write right after the last whole line.
TEST(NativeFile, TruncateToMovesTheWritePositionWithTheEnd) {
    const ScopedWorkingDirectory here;
    NativeFile file;
    ASSERT_EQ(file.CreateOrEmpty("log.csv"), FileError::None);
    ASSERT_EQ(file.WriteAll("row\r\nha", 7), 7u);
    ASSERT_TRUE(file.TruncateTo(5));
    ASSERT_EQ(file.WriteAll("next\r\n", 6), 6u);
    file.Close();
    EXPECT_EQ(ReadFileBytes("log.csv"), "row\r\nnext\r\n");
}

// NotAllowed sends a replacement to rewriting the file in place; a new file that another copy
// holds must not, or two copies would write into the one file at once.
TEST(ReplacementSteps, AClosedFolderIsNotAllowedAndAHeldNewFileIsHeld) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("settings.ini.new", "theirs");
    NativeFile other;
    ASSERT_EQ(other.OpenForReading("settings.ini.new"), FileError::None);
    NativeFile mine;
    EXPECT_EQ(ReplacementSteps::TakeNew("settings.ini.new", mine), FileError::Held);
    EXPECT_EQ(ReadFileBytes("settings.ini.new"), "theirs");
    other.Close();

    ASSERT_EQ(::chmod(here.path().c_str(), 0777), 0);
    const int result = AsUnprivilegedUser([] {
        if (::mkdir("closed", 0555) != 0) {
            return 10;
        }
        NativeFile file;
        return ReplacementSteps::TakeNew("closed/settings.ini.new", file) == FileError::NotAllowed
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0) << "1: a folder without write access is not NotAllowed; 10: set-up";
}

}  // namespace
