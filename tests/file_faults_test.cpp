// Faults injected into the file writes: this executable is linked with write, read, fsync,
// fdatasync, ftruncate, rename and flock wrapped (-Wl,--wrap), so that each call the program's
// file code makes can be traced, failed, cut short or turned into a kill of the process.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "app/termination_signals.h"
#include "app_test_support.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"
#include "unprivileged_child.h"

namespace fs = std::filesystem;

namespace {

enum class Action { None, Fail, HalfThenFail, Kill };

// What the wrapped calls do: each call on a file of the test's folder is one step, numbered
// from 1; the step `at` gets the action.
struct Injection {
    Action action = Action::None;
    int at = 0;
    int error = 0;
    bool failNextWrite = false;  // set by HalfThenFail for the write call that follows
    int steps = 0;
    std::vector<std::string> trace;
    std::function<void(const std::string&)> onStep;  // called before each step runs
    bool failReads = false;
};

Injection injection;

std::string NameOfFd(int fd) {
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? "" : target.string();
}

// Only calls on files under the current folder are steps; Qt's and the test's own are not.
bool IsOurs(const std::string& path) {
    std::error_code error;
    const std::string here = fs::current_path(error).string();
    return !error && (path == here || path.rfind(here + "/", 0) == 0);
}

std::string Short(const std::string& path) {
    return fs::path(path).filename().string();
}

// Records the step and says whether it is to fail (errno set); a kill ends the process here.
bool StepFails(const std::string& call, const std::string& path, const std::string& more = "") {
    if (!IsOurs(path)) {
        return false;
    }
    const std::string step = call + " " + Short(path) + (more.empty() ? "" : " " + Short(more));
    injection.trace.push_back(step);
    if (injection.onStep) {
        injection.onStep(step);
    }
    if (++injection.steps != injection.at) {
        return false;
    }
    switch (injection.action) {
        case Action::Kill:
            ::kill(::getpid(), SIGKILL);
            return false;
        case Action::Fail:
            errno = injection.error;
            return true;
        default:
            return false;
    }
}

}  // namespace

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __real_read(int fd, void* data, size_t size);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_ftruncate(int fd, off_t length);
int __real_rename(const char* from, const char* to);
int __real_flock(int fd, int operation);

ssize_t __wrap_write(int fd, const void* data, size_t size) {
    if (injection.failNextWrite && IsOurs(NameOfFd(fd))) {
        injection.failNextWrite = false;
        errno = injection.error;
        return -1;
    }
    if (StepFails("write", NameOfFd(fd))) {
        return -1;
    }
    if (injection.action == Action::HalfThenFail && injection.steps == injection.at) {
        injection.failNextWrite = true;
        return __real_write(fd, data, size / 2);
    }
    return __real_write(fd, data, size);
}

ssize_t __wrap_read(int fd, void* data, size_t size) {
    if (injection.failReads && IsOurs(NameOfFd(fd))) {
        errno = EIO;
        return -1;
    }
    return __real_read(fd, data, size);
}

int __wrap_fsync(int fd) {
    return StepFails("fsync", NameOfFd(fd)) ? -1 : __real_fsync(fd);
}

int __wrap_fdatasync(int fd) {
    return StepFails("fdatasync", NameOfFd(fd)) ? -1 : __real_fdatasync(fd);
}

int __wrap_ftruncate(int fd, off_t length) {
    return StepFails("ftruncate", NameOfFd(fd)) ? -1 : __real_ftruncate(fd, length);
}

int __wrap_rename(const char* from, const char* to) {
    std::error_code error;
    const std::string absolute = fs::absolute(from, error).string();
    return StepFails("rename", absolute, to) ? -1 : __real_rename(from, to);
}

int __wrap_flock(int fd, int operation) {
    return StepFails("flock", NameOfFd(fd)) ? -1 : __real_flock(fd, operation);
}
}

namespace {

const std::string kIni = kSettingsFilePath;

std::string SettingsBytes(const std::string& original, const std::string& model) {
    return "Korvane Init File\r\nOriginal-Scale:\r\n" + original + "\r\nModel-Scale:\r\n" + model +
           "\r\n";
}

const std::string kEarlier = SettingsBytes("1", "160");
const ScaleState kRatioToSave{2.5f, 45.0f, 0.0f, 0.0f};
const std::string kSaved = SettingsBytes("2.5", "45");

class Faults : public ::testing::Test {
  protected:
    Faults() {
        fs::create_directory("Assets");
        injection = Injection{};
    }
    ~Faults() override { injection = Injection{}; }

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

TEST_F(Faults, ASaveWritesBesideTheFileMakesItDurableThenReplacesTheFile) {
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
TEST_F(Faults, AFailingStepLeavesTheEarlierFileOrTheNewOneWhole) {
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
TEST_F(Faults, AKillAtAnyStepOfASaveLeavesAWholeFile) {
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

// The lock discipline across the replacement: a copy that holds the file (or its new file)
// makes the save leave everything alone.
TEST_F(Faults, AFileHeldByAnotherCopyIsLeftAlone) {
    for (const std::string& held : {kIni, kIni + ".new"}) {
        SCOPED_TRACE(held);
        WriteFileBytes(kIni, kEarlier);
        WriteFileBytes(held, kEarlier);
        const int other = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(__real_flock(other, LOCK_EX | LOCK_NB), 0);
        SaveSettings(kRatioToSave);
        EXPECT_EQ(ReadFileBytes(kIni), kEarlier);
        EXPECT_EQ(ReadFileBytes(held), kEarlier);
        ::close(other);
        fs::remove(kIni + ".new");
    }
}

TEST_F(Faults, AReadOnlyFolderHasTheFileRewrittenInPlaceWithoutEmptyingItFirst) {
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

// A file-size limit (ulimit -f) in a child: writes over it fail like on a full disk, and the
// process goes on to exit normally with whole rows and the earlier settings file.
TEST_F(Faults, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    WriteFileBytes(kIni, kEarlier);
    const std::string row = "1,0\t87,0\t100,00\t1,15";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreFileSizeSignal();
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TextFile log;
        log.CreateNew("log.csv");
        log.SetWriteThrough(true);
        for (int i = 0; i < 50 && log.WriteLine(row); ++i) {
        }
        log.Close();
        limit = {30, 30};  // less than the settings file needs
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SaveSettings(kRatioToSave);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadFileBytes("log.csv");
    std::string wholeRows;
    while (wholeRows.size() + row.size() + 2 <= 100) {
        wholeRows += row + "\r\n";
    }
    EXPECT_EQ(log, wholeRows);
    EXPECT_EQ(ReadFileBytes(kIni), kEarlier);
    EXPECT_FALSE(FileExists(kIni + ".new"));
}

// The calculator itself, with a log open, when the disk fails under a row.
class LogFaults : public ::testing::Test {
  protected:
    LogFaults() { injection = Injection{}; }
    ~LogFaults() override { injection = Injection{}; }

    void StartLog() {
        AnswerNextNotice([](QMessageBox&) {});
        QTest::mouseClick(fixture_.window->logToggleButton, Qt::LeftButton);
        ASSERT_TRUE(IsLogging(fixture_.calculator.log));
        log_ = LogName();
    }

    void Convert(const char* originalSize) {
        fixture_.window->originalSizeField->setText(QString::fromUtf8(originalSize));
        QTest::mouseClick(fixture_.window->toModelButton, Qt::LeftButton);
    }

    static std::string LogName() {
        for (const auto& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Liste_", 0) == 0) {
                return name;
            }
        }
        return "";
    }

    void ExpectLoggingStoppedQuietly() {
        MainWindow& w = *fixture_.window;
        EXPECT_FALSE(IsLogging(fixture_.calculator.log));
        EXPECT_FALSE(w.logToggleButton->isChecked());
        EXPECT_EQ(w.logToggleButton->toolTip(), "Speichern in Datei beginnen");
        EXPECT_EQ(w.logToggleButton->picture().toImage(),
                  fixture_.calculator.pictures[Picture::List].toImage());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no message is shown";
    }

    CalculatorFixture fixture_;
    std::string log_;
};

const std::string kLogHeader =
    "Original-Ma\xC3\x9Fstab\tModell-Ma\xC3\x9Fstab\tOriginal-Ma\xC3\x9F\tModell-Ma\xC3\x9F\r\n";

TEST_F(LogFaults, EachRowIsMadeDurableAfterItsResultIsShown) {
    std::vector<std::string> shownAtSync;
    injection.onStep = [&](const std::string& step) {
        if (step.rfind("fdatasync", 0) == 0) {
            shownAtSync.push_back(Text(fixture_.window->modelSizeField));
        }
    };
    StartLog();
    const std::string folderName = fs::current_path().filename().string();
    EXPECT_EQ(injection.trace,
              (std::vector<std::string>{"flock " + log_, "write " + log_, "fdatasync " + log_,
                                        "fsync " + folderName}));
    injection.trace.clear();
    Convert("100");
    EXPECT_EQ(injection.trace, (std::vector<std::string>{"write " + log_, "fdatasync " + log_}));
    EXPECT_EQ(shownAtSync.back(), "1,15");
}

// A row that cannot be written whole: the log keeps its whole lines only, logging stops, the
// button shows it, and a later row is never glued onto a fragment.
TEST_F(LogFaults, ARowThatCannotBeWrittenWholeIsTakenBackAndLoggingStops) {
    struct Case {
        const char* name;
        Action action;
        int error;
        bool failSync;
    };
    const Case cases[] = {
        {"half a row, then a full disk", Action::HalfThenFail, ENOSPC, false},
        {"half a row, then an I/O error", Action::HalfThenFail, EIO, false},
        {"a row over the file-size limit", Action::Fail, EFBIG, false},
        {"the row written, the sync failing", Action::Fail, EIO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLog();
        Convert("87");
        injection.steps = 0;
        injection.action = c.action;
        injection.at = c.failSync ? 2 : 1;
        injection.error = c.error;
        Convert("174");
        const std::string rowOf87 = "1,0\t87,0\t87,00\t1,00\r\n";
        const std::string rowOf174 = "1,0\t87,0\t174,00\t2,00\r\n";
        EXPECT_EQ(ReadFileBytes(log_), kLogHeader + rowOf87 + (c.failSync ? rowOf174 : ""));
        ExpectLoggingStoppedQuietly();
        injection = Injection{};
        Convert("261");
        EXPECT_EQ(ReadFileBytes(log_), kLogHeader + rowOf87 + (c.failSync ? rowOf174 : ""));
        fs::remove(log_);
    }
}

TEST_F(LogFaults, ALogThatCannotBeTakenOrStartedIsRemovedAgain) {
    // The lock fails (as when another holder is quicker), or the header cannot be written.
    struct Case {
        const char* name;
        int at;
        Action action;
    };
    const Case cases[] = {{"lock refused", 1, Action::Fail},
                          {"header on a full disk", 2, Action::Fail},
                          {"half a header", 2, Action::HalfThenFail}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        injection = Injection{};
        injection.action = c.action;
        injection.at = c.at;
        injection.error = c.at == 1 ? ENOLCK : ENOSPC;
        if (c.at != 1) {
            AnswerNextNotice([](QMessageBox&) {});
        }
        QTest::mouseClick(fixture_.window->logToggleButton, Qt::LeftButton);
        EXPECT_EQ(LogName(), "");
        ExpectLoggingStoppedQuietly();
    }
}

// A real full disk: a small ext4 file system, filled up while a log is open.
TEST_F(LogFaults, AFullExt4DiskKeepsOnlyWholeRows) {
    const std::string image = fixture_.folder.path() + "/disk.img";
    const std::string mountPoint = fixture_.folder.path() + "/disk";
    fs::create_directory(mountPoint);
    const std::string make = "truncate -s 4M " + image + " && mkfs.ext4 -q -m 0 " + image +
                             " && mount -o loop " + image + " " + mountPoint + " 2>/dev/null";
    if (std::system(make.c_str()) != 0) {
        GTEST_SKIP() << "no loop-mounted ext4 here (mounting needs root and a loop device); the "
                        "wrapped write that cuts a row covers the same outcome";
    }
    const std::string previous = fs::current_path().string();
    fs::current_path(mountPoint);
    StartLog();
    {
        // Fill every free block.
        const int filler = ::open("filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        while (__real_write(filler, block.data(), block.size()) > 0) {
        }
        const std::string byte(1, 'x');
        while (__real_write(filler, byte.data(), 1) > 0) {
        }
        ::close(filler);
    }
    int conversions = 0;
    while (IsLogging(fixture_.calculator.log) && conversions < 10000) {
        Convert(std::to_string(1000 + conversions).c_str());
        ++conversions;
    }
    const std::string bytes = ReadFileBytes(log_);
    fs::remove("filler");
    fs::current_path(previous);
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    ExpectLoggingStoppedQuietly();
    ASSERT_GT(conversions, 1);
    ASSERT_EQ(bytes.substr(0, kLogHeader.size()), kLogHeader);
    // Every row is one whole row of four columns, the last one too.
    std::size_t rows = 0;
    for (std::size_t at = kLogHeader.size(); at < bytes.size(); ++rows) {
        const std::size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a cut row at the end";
        const std::string row = bytes.substr(at, end - at);
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 3) << row;
        at = end + 2;
    }
    EXPECT_EQ(rows, static_cast<std::size_t>(conversions - 1));
}

// What the settings file at start was, and whether the person changed a scale field: a file
// that could not be read is saved over only in the second case.
TEST(UnreadableSettings, TheExitLeavesTheFileAloneUnlessTheRatioWasChanged) {
    enum class Obstacle { HeldByAnother, ReadError, Fifo };
    struct Case {
        const char* name;
        Obstacle obstacle;
    };
    const Case cases[] = {{"held by another copy", Obstacle::HeldByAnother},
                          {"an I/O error", Obstacle::ReadError},
                          {"a FIFO in its place", Obstacle::Fifo}};
    for (const Case& c : cases) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (changed ? ", ratio changed" : ""));
            ScopedWorkingDirectory folder;
            fs::create_directory("Assets");
            int other = -1;
            if (c.obstacle == Obstacle::Fifo) {
                ASSERT_EQ(::mkfifo(kIni.c_str(), 0600), 0);
            } else {
                WriteFileBytes(kIni, kEarlier);
            }
            if (c.obstacle == Obstacle::HeldByAnother) {
                other = ::open(kIni.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(__real_flock(other, LOCK_EX | LOCK_NB), 0);
            }
            injection = Injection{};
            injection.failReads = c.obstacle == Obstacle::ReadError;
            Calculator calculator;
            OpenCalculator(calculator);
            injection.failReads = false;
            EXPECT_EQ(calculator.settingsSource, SettingsSource::Unreadable);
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
                EXPECT_EQ(ReadFileBytes(kIni), changed ? SettingsBytes("1", "45") : kEarlier);
            }
        }
    }
}

}  // namespace
