// The file code on Windows when a Win32 call fails in a way Wine never shows: a flush the disk
// refuses, a write cut short by a full disk, a read error, an open refused the right to remove.
// The calls are wrapped at link time (win32_faults_windows.h); the file code is the program's.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/calculation_log.h"
#include "files/native_file.h"
#include "files/settings_file.h"
#include "files/text_file.h"
#include "win32_faults_windows.h"

namespace {

const std::string kNewSettings = std::string(kSettingsFilePath) + ".new";

class PlantedFault : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directory("Assets"); }
    void TearDown() override { win32Faults = Win32Faults{}; }

    ScopedWorkingDirectory folder_;
};

struct SaveCase {
    const char* name;
    DWORD flushError;
    int flushesBeforeError;
    DWORD renameThroughHandleError;
    DWORD writeThroughError;
    bool saved;
    bool replaced;
};

// What the disk refuses to write out must not replace the old file: the save fails, the old
// ratio stays, and no new file is left. The rename through the names (a file system without
// renames through a handle) must ask the system to write the move through. A rename the disk
// does not write out afterwards leaves the new ratio in place, but the save is not reported done.
TEST_F(PlantedFault, AFlushTheDiskRefusesFailsTheSaveAndKeepsTheOldFile) {
    const SaveCase cases[] = {
        {"the new file's flush", ERROR_IO_DEVICE, 0, 0, 0, false, false},
        {"the move through the names, written through", 0, 0, ERROR_NOT_SUPPORTED, ERROR_IO_DEVICE,
         false, false},
        {"the flush after the rename", ERROR_IO_DEVICE, 1, 0, 0, false, true},
        {"the flush after the move through the names", ERROR_IO_DEVICE, 1, ERROR_NOT_SUPPORTED, 0,
         false, true},
        {"the control: the move through the names", 0, 0, ERROR_NOT_SUPPORTED, 0, true, true},
        {"the control: nothing refused", 0, 0, 0, 0, true, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(kSettingsFilePath, SettingsBytes("1", "87"));
        TextFile file;
        ASSERT_TRUE(file.CreateReplacement(kSettingsFilePath));
        file.WriteLine("Korvane Init File");
        file.WriteLine("Original-Scale:");
        file.WriteLine("22.5");
        file.WriteLine("Model-Scale:");
        file.WriteLine("160");
        win32Faults.flushError = c.flushError;
        win32Faults.flushesBeforeError = c.flushesBeforeError;
        win32Faults.renameThroughHandleError = c.renameThroughHandleError;
        win32Faults.writeThroughError = c.writeThroughError;
        EXPECT_EQ(file.CommitReplacement(), c.saved);
        win32Faults = Win32Faults{};
        EXPECT_EQ(ReadFileBytes(kSettingsFilePath),
                  c.replaced ? SettingsBytes("22.5", "160") : SettingsBytes("1", "87"));
        EXPECT_FALSE(FileExists(kNewSettings));
    }
}

// A full disk takes half a row and then refuses the rest: the half row is taken back, so that
// the next row, once there is room again, does not continue it.
TEST_F(PlantedFault, ARowCutShortByTheDiskIsTakenBackAndLoggingStops) {
    CalculationLog log;
    std::vector<std::string> names;
    StartLoggingAt(
        log, [&names](const std::string& name) { names.push_back(name); }, 1741028709);
    ASSERT_TRUE(IsLogging(log));
    ASSERT_EQ(names.size(), 1u);
    win32Faults.writeErrorAfterHalf = ERROR_DISK_FULL;
    AppendLogRow(log, ScaleState{1, 87, 100, 100.0f / 87.0f});
    win32Faults = Win32Faults{};
    EXPECT_FALSE(IsLogging(log));
    StopLogging(log);
    EXPECT_EQ(ReadFileBytes(names[0]), LogHeaderBytes());
}

// A read error is no end of the file: the settings read so far are not taken for the whole.
TEST_F(PlantedFault, AReadErrorIsReportedAndNotTakenForTheEnd) {
    WriteFileBytes(kSettingsFilePath, SettingsBytes("22.5", "160"));
    win32Faults.readError = ERROR_IO_DEVICE;
    ScaleState loaded;
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::Unreadable);
    EXPECT_EQ(loaded.originalScale, 1.0f);
    EXPECT_EQ(loaded.modelScale, 87.0f);

    NativeFile file;
    ASSERT_EQ(file.OpenForReading(kSettingsFilePath), FileError::None);
    char buffer[64];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), -1);
    win32Faults.readError = 0;
    EXPECT_EQ(file.Read(buffer, sizeof buffer),
              static_cast<std::ptrdiff_t>(SettingsBytes("22.5", "160").size()))
        << "the control: the file itself is fine";
}

struct DeleteRightCase {
    const char* name;
    DWORD error;  // what the open with the right to remove answers
    int times;
    bool keepsTheRight;
};

// A file the program makes keeps the right to remove it through its own handle, so that only
// that very file is ever removed. It is given up only where the file's rights refuse it; another
// program opening the file for a moment is waited out with the right kept.
TEST_F(PlantedFault, TheRightToRemoveIsGivenUpOnlyWhereTheFilesRightsRefuseIt) {
    const DeleteRightCase cases[] = {
        {"the file's rights refuse it", ERROR_ACCESS_DENIED, 1000, false},
        {"another program opens the file for a moment", ERROR_SHARING_VIOLATION, 1, true},
        {"the control: nothing refused", 0, 0, true},
    };
    for (const DeleteRightCase& c : cases) {
        SCOPED_TRACE(c.name);
        win32Faults.deleteAccessError = c.error;
        win32Faults.deleteAccessFailures = c.times;
        NativeFile file;
        ASSERT_EQ(file.CreateNew("Liste.csv"), FileError::None);
        EXPECT_EQ((win32Faults.lastGrantedAccess & DELETE) != 0, c.keepsTheRight);
        win32Faults = Win32Faults{};
        EXPECT_TRUE(file.CloseAndRemoveIfNamedBy("Liste.csv"));
        EXPECT_FALSE(FileExists("Liste.csv"));
    }
}

}  // namespace
