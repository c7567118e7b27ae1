// The start and the end of the calculator with a settings file that cannot be read (the calls
// are wrapped by the file_faults library).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/start_up.h"
#include "app_test_support.h"
#include "file_faults_posix.h"
#include "files/settings_file.h"

namespace fs = std::filesystem;

namespace {

// What the settings file at start was, and whether the person changed a scale field: a file
// that could not be read is saved over only in the second case.
TEST(UnreadableSettings, TheExitLeavesTheFileAloneUnlessTheRatioWasChanged) {
    enum class Obstacle { HeldByAnother, ReadError, Fifo };
    struct Case {
        const char* name;
        Obstacle obstacle;
        std::string bytes;
        int failReadsFrom;
    };
    // A value line longer than the 4096 bytes that one read takes: the header and the first key
    // come in whole, and the failure in the middle of the model ratio must not leave a ratio
    // pieced together from what was read before it.
    const std::string longLine = SettingsBytes("2", "45" + std::string(5000, '0'));
    const Case cases[] = {
        {"held by another copy", Obstacle::HeldByAnother, kEarlier, 0},
        {"an I/O error", Obstacle::ReadError, kEarlier, 1},
        {"an I/O error after the first 4 KiB", Obstacle::ReadError, longLine, 2},
        {"a FIFO in its place", Obstacle::Fifo, "", 0},
    };
    for (const Case& c : cases) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (changed ? ", ratio changed" : ""));
            ScopedWorkingDirectory folder;
            fs::create_directory("Assets");
            int other = -1;
            if (c.obstacle == Obstacle::Fifo) {
                ASSERT_EQ(::mkfifo(kIni.c_str(), 0600), 0);
            } else {
                WriteFileBytes(kIni, c.bytes);
            }
            if (c.obstacle == Obstacle::HeldByAnother) {
                other = ::open(kIni.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(__real_flock(other, LOCK_EX | LOCK_NB), 0);
            }
            injection = Injection{};
            injection.failReadsFrom = c.failReadsFrom;
            Calculator calculator;
            OpenCalculator(calculator);
            const int reads = injection.reads;
            injection = Injection{};
            EXPECT_GE(reads, c.failReadsFrom) << "the read that fails was reached";
            EXPECT_EQ(calculator.settingsSource, SettingsSource::Unreadable);
            EXPECT_EQ(Text(calculator.window->originalScaleField), "1,0");
            EXPECT_EQ(Text(calculator.window->modelScaleField), "87,0");
            if (other >= 0) {
                ::close(other);
            }
            if (changed) {
                calculator.window->modelScaleField->setText("45");
            }
            ShutDown(calculator);
            if (c.obstacle == Obstacle::Fifo) {
                // Only regular files are written: a FIFO stays what it is.
                struct stat info {};
                ASSERT_EQ(::lstat(kIni.c_str(), &info), 0);
                EXPECT_TRUE(S_ISFIFO(info.st_mode));
            } else {
                EXPECT_EQ(ReadFileBytes(kIni), changed ? SettingsBytes("1", "45") : c.bytes);
            }
        }
    }
}

}  // namespace
