// The settings and the log where POSIX permission bits take away the right to read or write a
// file or a folder: nothing on disk is destroyed and the program works on.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_test_support.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"
#include "unprivileged_child_posix.h"

namespace {

namespace fs = std::filesystem;

void SetMode(const std::string& path, fs::perms mode) {
    fs::permissions(path, mode, fs::perm_options::replace);
}

constexpr auto kOpen = fs::perms::all;
constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;
constexpr auto kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kWriteOnlyFile =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
constexpr auto kWritableFile = kReadOnlyFile | kWriteOnlyFile;

enum class SettingsOnDisk { None, Earlier };

struct AccessCase {
    const char* name;
    fs::perms workingFolder;
    fs::perms assetsFolder;
    SettingsOnDisk settings;
    fs::perms settingsFile;
    // Outcomes.
    float loadedOriginalScale;  // what LoadSettings gives before the save
    bool saved;                 // whether the save replaced or created the file
    bool logCanStart;           // false: a log start must fail quietly
};

// Exit codes of the unprivileged work, so that the parent can tell what went wrong.
enum AccessResult { kAsExpected = 0, kWrongLoad = 1, kWrongLog = 3 };

int LoadSaveAndLog(const AccessCase& row) {
    ScaleState state;
    LoadSettings(state);
    if (state.originalScale != row.loadedOriginalScale) {
        return kWrongLoad;
    }
    SaveSettings(ScaleState{1.0f, 87.0f, 0.0f, 0.0f});
    // Where a log may start, starting one shows the notice; that is covered elsewhere, and here
    // only the failing start is tried.
    if (!row.logCanStart) {
        bool noticeShown = false;
        CalculationLog log;
        StartLogging(log, [&noticeShown](const std::string&) { noticeShown = true; });
        if (IsLogging(log) || noticeShown) {
            return kWrongLog;
        }
    }
    return kAsExpected;
}

TEST(FilesWithoutAccess, NothingOnDiskIsDestroyedAndTheWorkGoesOn) {
    const std::string earlier = SettingsBytes("22.5", "160");
    // clang-format off
    const AccessCase cases[] = {
        {"Assets folder read-only, no file",        kOpen,           kReadOnlyFolder, SettingsOnDisk::None,    kWritableFile,   1,     false, true},
        // A file that may be written is rewritten even in a read-only folder: it is not created.
        {"Assets folder read-only, writable file",  kOpen,           kReadOnlyFolder, SettingsOnDisk::Earlier, kWritableFile,   22.5f, true,  true},
        {"settings file read-only",                 kOpen,           kOpen,           SettingsOnDisk::Earlier, kReadOnlyFile,   22.5f, false, true},
        // A file we may write but not read cannot be loaded, yet the save replaces it.
        {"settings file write-only",                kOpen,           kOpen,           SettingsOnDisk::Earlier, kWriteOnlyFile,  1,     true,  true},
        {"settings file without any access",        kOpen,           kOpen,           SettingsOnDisk::Earlier, fs::perms::none, 1,     false, true},
        // The settings live in Assets/, which stays writable; only the log cannot be created.
        {"working folder read-only",                kReadOnlyFolder, kOpen,           SettingsOnDisk::Earlier, kWritableFile,   22.5f, true,  false},
    };
    // clang-format on
    for (const AccessCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScopedWorkingDirectory dir;
        fs::create_directory("Assets");
        if (row.settings == SettingsOnDisk::Earlier) {
            WriteFileBytes(kSettingsFilePath, earlier);
            SetMode(kSettingsFilePath, row.settingsFile);
        }
        SetMode("Assets", row.assetsFolder);
        SetMode(dir.path(), row.workingFolder);
        const int result = AsUnprivilegedUser([&] { return LoadSaveAndLog(row); });

        SetMode(dir.path(), kOpen);
        SetMode("Assets", kOpen);
        EXPECT_EQ(result, kAsExpected);
        if (row.saved) {
            EXPECT_EQ(ReadFileBytes(kSettingsFilePath), SettingsBytes("1", "87"));
        } else if (row.settings == SettingsOnDisk::Earlier) {
            EXPECT_EQ(ReadFileBytes(kSettingsFilePath), earlier);
        } else {
            EXPECT_FALSE(FileExists(kSettingsFilePath));
        }
        EXPECT_TRUE(LogFilesHere().empty() || row.logCanStart);
    }
}

// Permissions do not stop root, so the folder is taken away instead: no one can create in it.
// Windows does not let a process remove its current folder.
TEST(CalculationLogTest, AFolderThatCannotBeWrittenLeavesLoggingOff) {
    ScopedWorkingDirectory dir;
    ASSERT_EQ(::rmdir(dir.path().c_str()), 0);
    bool noticeShown = false;
    CalculationLog log;
    StartLogging(log, [&noticeShown](const std::string&) { noticeShown = true; });
    EXPECT_FALSE(IsLogging(log));
    EXPECT_FALSE(noticeShown);
    AppendLogRow(log, ScaleState{});
    StopLogging(log);
    EXPECT_FALSE(FileExists(dir.path()));
}

}  // namespace
