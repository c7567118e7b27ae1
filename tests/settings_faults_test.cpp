// A save of the settings file with each of its steps failed, cut short or killed in turn (the
// calls are wrapped by the file_faults library).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file_faults_posix.h"
#include "file_test_support.h"
#include "files/settings_file.h"
#include "unprivileged_child_posix.h"

namespace fs = std::filesystem;

namespace {

const ScaleState kRatioToSave{2.5f, 45.0f, 0.0f, 0.0f};
const std::string kSaved = SettingsBytes("2.5", "45");

class SettingsFaults : public ::testing::Test {
  protected:
    SettingsFaults() {
        fs::create_directory("Assets");
        injection = Injection{};
    }
    ~SettingsFaults() override { injection = Injection{}; }

    // Runs one save of 2,5 : 45 over the earlier file with the injection given.
    void SaveWith(Action action, int at, int error) {
        WriteFileBytes(kIni, kEarlier);
        injection = Injection{};
        injection.action = action;
        injection.at = at;
        injection.error = error;
        SaveSettings(kRatioToSave);
        injection.action = Action::None;
    }

    ScopedWorkingDirectory folder_;
};

// The steps of one save without a fault.
std::vector<std::string> CleanSaveSteps() {
    injection = Injection{};
    SaveSettings(kRatioToSave);
    return injection.trace;
}

TEST_F(SettingsFaults, ASaveWritesBesideTheFileMakesItDurableThenReplacesTheFile) {
    WriteFileBytes(kIni, kEarlier);
    const std::vector<std::string> expected = {
        "flock Korvane.ini",     "flock Korvane.ini.new", "ftruncate Korvane.ini.new",
        "write Korvane.ini.new", "fsync Korvane.ini.new", "rename Korvane.ini.new Korvane.ini",
        "fsync Assets",
    };
    EXPECT_EQ(CleanSaveSteps(), expected);
    EXPECT_EQ(ReadFileBytes(kIni), kSaved);
    EXPECT_FALSE(FileExists(kIni + ".new"));
}

// Every step of a save failed in turn, with each error a disk gives: the earlier file stays byte
// for byte until the new one has taken its place complete, and nothing is left beside it.
TEST_F(SettingsFaults, AFailingStepLeavesTheEarlierFileOrTheNewOneWhole) {
    WriteFileBytes(kIni, kEarlier);
    const std::vector<std::string> steps = CleanSaveSteps();
    const auto renameStep =
        std::find(steps.begin(), steps.end(), "rename Korvane.ini.new Korvane.ini");
    ASSERT_NE(renameStep, steps.end());
    const int renameAt = static_cast<int>(renameStep - steps.begin()) + 1;
    for (const int error : {ENOSPC, EIO, EDQUOT, EFBIG}) {
        for (int at = 1; at <= static_cast<int>(steps.size()); ++at) {
            const bool isWrite = steps[at - 1].rfind("write", 0) == 0;
            for (const Action action : {Action::Fail, Action::HalfThenFail}) {
                if (action == Action::HalfThenFail && !isWrite) {
                    continue;
                }
                SCOPED_TRACE(std::string(strerror(error)) + " at " + steps[at - 1] +
                             (action == Action::HalfThenFail ? " (half written)" : ""));
                SaveWith(action, at, error);
                // Up to the rename the earlier file stands; a failure after it (the folder's
                // sync) finds the new file complete in its place.
                EXPECT_EQ(ReadFileBytes(kIni), at <= renameAt ? kEarlier : kSaved);
                // A new file that could not be locked may be another copy's: it stays.
                if (steps[at - 1] != "flock Korvane.ini.new") {
                    EXPECT_FALSE(FileExists(kIni + ".new"));
                }
                fs::remove(kIni + ".new");
            }
        }
    }
}

// The program killed before each step of a save (and after the last): the file is the earlier
// one or the new one, whole; a new file left beside it is taken over by the next save.
TEST_F(SettingsFaults, AKillAtAnyStepOfASaveLeavesAWholeFile) {
    WriteFileBytes(kIni, kEarlier);
    const std::vector<std::string> steps = CleanSaveSteps();
    for (int at = 1; at <= static_cast<int>(steps.size()) + 1; ++at) {
        SCOPED_TRACE(at <= static_cast<int>(steps.size()) ? "killed at " + steps[at - 1]
                                                          : "after the save");
        WriteFileBytes(kIni, kEarlier);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            injection = Injection{};
            injection.action = Action::Kill;
            injection.at = at;
            SaveSettings(kRatioToSave);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string after = ReadFileBytes(kIni);
        EXPECT_TRUE(after == kEarlier || after == kSaved) << after;
        if (at <= static_cast<int>(steps.size())) {
            EXPECT_TRUE(WIFSIGNALED(status));
        }
        // The next save goes through, with whatever the killed one left beside the file.
        SaveSettings(ScaleState{3.0f, 7.0f, 0.0f, 0.0f});
        EXPECT_EQ(ReadFileBytes(kIni), SettingsBytes("3", "7"));
        EXPECT_FALSE(FileExists(kIni + ".new"));
    }
}

// Whether another copy could take the file now: its own open file description and its own lock.
bool AnotherCopyCanLock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool locked = fd >= 0 && __real_flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return locked;
}

struct OtherCopyCase {
    const char* name;
    std::string heldThroughout;  // a file the other copy holds through the save, or ""
    std::string replacesBefore;  // the step before which it renames its own file over ours, or ""
    std::string triesToTakeAt;   // the step at which it tries to lock both files, or ""
    std::string afterwards;      // the settings file after the save
};

// Another running copy at each moment of a save. One that holds the file or its new file makes
// the save leave everything alone. One that has just put its own file in place between our open
// and our lock is no holder: the save opens the file again and goes on. And until the rename is
// done both files stay ours, so that no other copy takes either while it runs.
TEST_F(SettingsFaults, AnotherCopyAtEachMomentOfASave) {
    const std::string theirs = SettingsBytes("3", "7");
    // clang-format off
    const OtherCopyCase cases[] = {
        {"holds the file",                   kIni,            "",                  "",                                   kEarlier},
        {"holds the new file",               kIni + ".new",   "",                  "",                                   kEarlier},
        {"replaced the file before our lock", "",             "flock Korvane.ini", "",                                   kSaved},
        {"tries to take it during the rename", "",            "",                  "rename Korvane.ini.new Korvane.ini", kSaved},
    };
    // clang-format on
    for (const OtherCopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(kIni, kEarlier);
        int holder = -1;
        if (!c.heldThroughout.empty()) {
            WriteFileBytes(c.heldThroughout, kEarlier);
            holder = ::open(c.heldThroughout.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(__real_flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        bool replaced = false;
        bool tried = false;
        bool tookOne = false;
        injection = Injection{};
        injection.onStep = [&](const std::string& step) {
            if (step == c.replacesBefore && !replaced) {
                replaced = true;
                WriteFileBytes("Assets/theirs", theirs);
                __real_rename("Assets/theirs", kIni.c_str());
            }
            if (step == c.triesToTakeAt) {
                tried = true;
                tookOne = AnotherCopyCanLock(kIni) || AnotherCopyCanLock(kIni + ".new");
            }
        };
        SaveSettings(kRatioToSave);
        injection = Injection{};
        if (holder >= 0) {
            ::close(holder);
        }
        EXPECT_EQ(replaced, !c.replacesBefore.empty()) << "the other copy's rename came";
        EXPECT_EQ(tried, !c.triesToTakeAt.empty()) << "the other copy's try came";
        EXPECT_FALSE(tookOne);
        EXPECT_EQ(ReadFileBytes(kIni), c.afterwards);
        if (c.heldThroughout.empty()) {
            EXPECT_FALSE(FileExists(kIni + ".new"));
        }
        fs::remove(kIni + ".new");
    }
}

TEST_F(SettingsFaults, AReadOnlyFolderHasTheFileRewrittenInPlaceWithoutEmptyingItFirst) {
    WriteFileBytes(kIni, SettingsBytes("123456789", "987654321"));
    // Permission bits do not bind root, so the save runs as "nobody" when the test runs as root:
    // the file and the way to it are opened to everyone, only the folder stays closed to new files.
    fs::permissions(fs::current_path(), fs::perms::all);
    fs::permissions(kIni, fs::perms::all);
    fs::permissions("Assets", fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    enum { kInPlace = 0, kNoWrite = 1, kCutBeforeWrite = 2 };
    const int result = AsUnprivilegedUser([] {
        injection = Injection{};
        SaveSettings(kRatioToSave);
        // The new bytes go over the old ones before the file is cut to their length, so at no
        // step is it empty.
        const auto& trace = injection.trace;
        const auto write = std::find(trace.begin(), trace.end(), "write Korvane.ini");
        const auto cut = std::find(trace.begin(), trace.end(), "ftruncate Korvane.ini");
        if (write == trace.end()) {
            return static_cast<int>(kNoWrite);
        }
        return static_cast<int>(cut != trace.end() && cut < write ? kCutBeforeWrite : kInPlace);
    });
    fs::permissions("Assets", fs::perms::owner_all);
    EXPECT_EQ(result, kInPlace);
    EXPECT_EQ(ReadFileBytes(kIni), kSaved);
    EXPECT_FALSE(FileExists(kIni + ".new"));
}

}  // namespace
