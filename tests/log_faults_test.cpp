// The calculator with a log open when the disk fails under a row, and a file-size limit under
// the log and the settings file (the calls are wrapped by the file_faults library).
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/termination_signals.h"
#include "app_test_support.h"
#include "file_faults_posix.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"
#include "files/text_file.h"

namespace fs = std::filesystem;

namespace {

const ScaleState kRatioToSave{2.5f, 45.0f, 0.0f, 0.0f};

// A file-size limit (ulimit -f) in a child: writes over it fail like on a full disk, and the
// process goes on to exit normally with whole rows and the earlier settings file.
TEST(FileSizeLimit, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    ScopedWorkingDirectory folder;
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

    // Types into the fixture's window and clicks it: not const, whatever the compiler could allow.
    // NOLINTNEXTLINE(readability-make-member-function-const)
    void Convert(const char* originalSize) {
        fixture_.window->originalSizeField->setText(QString::fromUtf8(originalSize));
        QTest::mouseClick(fixture_.window->toModelButton, Qt::LeftButton);
    }

    static std::string LogName() {
        const std::vector<std::string> logs = LogFilesHere();
        return logs.empty() ? "" : logs.front();
    }

    void ExpectLoggingStoppedQuietly() const {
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
    ASSERT_FALSE(shownAtSync.empty()) << "no sync was seen";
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

}  // namespace
