// The POSIX file layer where POSIX has more to meet: a FIFO under the name, and a folder that
// allows no new file (permission bits, which do not bind root).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "file_test_support.h"
#include "files/native_file.h"
#include "unprivileged_child_posix.h"

namespace {

// A FIFO without a writer would block an open that waits for one.
TEST(NativeFile, AFifoIsNoRegularFileForAnyOpen) {
    const ScopedWorkingDirectory here;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    NativeFile file;
    EXPECT_EQ(file.OpenSharedForReading("fifo"), FileError::NotRegularFile);
    EXPECT_EQ(file.OpenForReading("fifo"), FileError::NotRegularFile);
    EXPECT_EQ(ReplacementSteps::HoldCurrent("fifo", file), FileError::NotRegularFile);
    EXPECT_EQ(ReplacementSteps::TakeNew("fifo", file), FileError::NotRegularFile);
    EXPECT_FALSE(file.IsOpen());
}

// A lock binds only those who ask for it: a second copy reads the pictures even while another
// holds one. (On Windows a holder opens without sharing, and no one else opens the file.)
TEST(NativeFile, ASharedReadIsNotKeptOutByAHolder) {
    const ScopedWorkingDirectory here;
    WriteFileBytes("picture.bmp", "BM12");
    NativeFile holder;
    ASSERT_EQ(holder.OpenForReading("picture.bmp"), FileError::None);
    NativeFile reader;
    ASSERT_EQ(reader.OpenSharedForReading("picture.bmp"), FileError::None);
    char bytes[8] = {};
    EXPECT_EQ(reader.Read(bytes, sizeof bytes), 4);
}

// NotAllowed sends a replacement to rewriting the file in place.
TEST(ReplacementSteps, AClosedFolderIsNotAllowed) {
    const ScopedWorkingDirectory here;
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
