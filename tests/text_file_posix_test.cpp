// The text file where POSIX has more to meet than Windows: a file that grows under a reader,
// FIFOs and devices under the file's name, permission bits, and symbolic links.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_test_support.h"
#include "files/text_file.h"
#include "unprivileged_child_posix.h"

namespace {

class TextFileTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

    TemporaryFolder folder_;
    const std::string dir_ = folder_.path();
};

// Locks are advisory on POSIX, so another program can append to a file the reader holds.
TEST_F(TextFileTest, EndOfFileStaysEvenWhenTheFileGrows) {
    const std::string path = PathOf("in.txt");
    WriteFileBytes(path, "a");
    TextFile file;
    ASSERT_EQ(file.OpenForReading(path), FileError::None);
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "a");
    WriteFileBytes(path, "later\r\n");
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "");
}

// Only regular files are opened, and open() never blocks: a FIFO without a writer would hang it,
// and a device holds nothing that is ours to read or write.
TEST_F(TextFileTest, FifosAndDevicesAreNeitherReadNorWritten) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/full"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        TextFile file;
        EXPECT_EQ(file.OpenForReading(path), FileError::NotRegularFile);
        EXPECT_FALSE(file.CreateReplacement(path));
        EXPECT_FALSE(file.IsOpen());
    }
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(std::filesystem::exists(fifo + ".new"));
}

TEST_F(TextFileTest, AReplacementKeepsThePermissionsAndTheLink) {
    const std::string path = PathOf("settings.ini");
    WriteFileBytes(path, "earlier\r\n");
    ::chmod(path.c_str(), 0640);
    TextFile file;
    ASSERT_TRUE(file.CreateReplacement(path));
    file.WriteLine("new");
    EXPECT_TRUE(file.CommitReplacement());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the new file keeps the old one's permissions";

    // A file reached through a symbolic link keeps the link; the file it names is replaced.
    const std::string link = PathOf("link.ini");
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(file.CreateReplacement(link));
    file.WriteLine("through the link");
    EXPECT_TRUE(file.CommitReplacement());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(path), "through the link\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

// Root ignores permission bits, so these cases run as an unprivileged user: with root's rights
// they could not fail for the reason they test. The files are the unprivileged user's own, made
// in a folder open to all; the bytes are read back by the test itself.
int MakeFileWithMode(const std::string& path, const std::string& bytes, mode_t mode) {
    WriteFileBytes(path, bytes);
    return ReadFileBytes(path) == bytes && ::chmod(path.c_str(), mode) == 0 ? 0 : 10;
}

TEST_F(TextFileTest, FilesWithoutAccessFailAndKeepTheirBytes) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const std::string readOnly = PathOf("read_only.txt");
    const std::string noAccess = PathOf("no_access.txt");
    const int result = AsUnprivilegedUser([&] {
        if (const int made = MakeFileWithMode(readOnly, "keep\r\n", 0400); made != 0) {
            return made;
        }
        if (const int made = MakeFileWithMode(noAccess, "keep\r\n", 0000); made != 0) {
            return made;
        }
        TextFile file;
        if (file.CreateReplacement(readOnly)) {
            return 1;
        }
        if (file.OpenForReading(noAccess) != FileError::NotAllowed) {
            return 2;
        }
        return file.IsOpen() ? 3 : 0;
    });
    EXPECT_EQ(result, 0) << "1: read-only file replaced; 2: unreadable file opened or not "
                            "refused as not allowed; 3: left open; 10: set-up";
    ASSERT_EQ(::chmod(readOnly.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(noAccess.c_str(), 0600), 0);
    EXPECT_EQ(ReadFileBytes(readOnly), "keep\r\n");
    EXPECT_EQ(ReadFileBytes(noAccess), "keep\r\n");
    EXPECT_FALSE(std::filesystem::exists(readOnly + ".new"));
}

}  // namespace
