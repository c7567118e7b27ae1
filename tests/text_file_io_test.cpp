// TextFile's write and read loops against a kernel that interrupts calls (EINTR), moves fewer
// bytes than asked, or runs out of room part-way through a line: this executable is linked with
// write and read wrapped (-Wl,--wrap).
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/text_file.h"

namespace {

// How the wrapped calls misbehave while a plan is active: every `interruptEvery`-th call fails
// with EINTR before moving a byte, and no call moves more than `mostPerCall` bytes.
struct IoPlan {
    const char* name;
    int interruptEvery;
    std::size_t mostPerCall;
};

bool planActive = false;
IoPlan plan{};
int callsSeen = 0;

// A disk with `room` bytes left for the test's files: a write moves what still fits, and one
// with no room left fails with ENOSPC.
bool diskFilling = false;
std::size_t room = 0;

// Only the files of the test; the test's own output on stdout and stderr goes through as usual.
bool Misbehaves(int fd) {
    return planActive && fd > STDERR_FILENO;
}

bool Interrupted() {
    ++callsSeen;
    if (plan.interruptEvery > 0 && callsSeen % plan.interruptEvery == 0) {
        errno = EINTR;
        return true;
    }
    return false;
}

}  // namespace

// The linker's --wrap dictates these names.
// NOLINTBEGIN(clang-diagnostic-reserved-identifier)
extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __real_read(int fd, void* data, size_t size);

ssize_t __wrap_write(int fd, const void* data, size_t size) {
    if (diskFilling && fd > STDERR_FILENO) {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t fits = std::min(size, room);
        room -= fits;
        return __real_write(fd, data, fits);
    }
    if (!Misbehaves(fd)) {
        return __real_write(fd, data, size);
    }
    return Interrupted() ? -1 : __real_write(fd, data, std::min(size, plan.mostPerCall));
}

ssize_t __wrap_read(int fd, void* data, size_t size) {
    if (!Misbehaves(fd)) {
        return __real_read(fd, data, size);
    }
    return Interrupted() ? -1 : __real_read(fd, data, std::min(size, plan.mostPerCall));
}
}
// NOLINTEND(clang-diagnostic-reserved-identifier)

namespace {

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// clang-format off
const IoPlan kPlans[] = {
    {"every other call interrupted",      2, kAll},
    {"one byte a call",                   0, 1},
    {"seven bytes a call, interruptions", 3, 7},
    {"just under a buffer a call",        5, 4095},
};
// clang-format on

// Lines that cross the 4096-byte buffer several times, one of them longer than the buffer.
std::vector<std::string> SampleLines() {
    std::vector<std::string> lines;
    lines.reserve(301);
    for (int i = 0; i < 300; ++i) {
        lines.push_back("1,0\t87,0\t" + std::to_string(i * 87) + ",00\t" + std::to_string(i) +
                        ",00");
    }
    lines.push_back(std::string(5000, 'x'));
    lines.push_back("");
    lines.push_back("end");
    return lines;
}

std::string ExpectedBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

class TextFileIo : public ::testing::Test {
  protected:
    ~TextFileIo() override {
        planActive = false;
        diskFilling = false;
    }

    TemporaryFolder folder_;
    std::string path_ = folder_.PathOf("lines.txt");
};

TEST_F(TextFileIo, WritesEveryByteThroughInterruptionsAndShortWrites) {
    const std::vector<std::string> lines = SampleLines();
    for (const bool writeThrough : {false, true}) {
        for (const IoPlan& each : kPlans) {
            SCOPED_TRACE(std::string(each.name) + (writeThrough ? ", write-through" : ""));
            std::filesystem::remove(path_);
            TextFile file;
            ASSERT_EQ(file.CreateNew(path_), CreateNewOutcome::Created);
            file.SetWriteThrough(writeThrough);
            plan = each;
            callsSeen = 0;
            planActive = true;
            bool allWritten = true;
            for (const std::string& line : lines) {
                allWritten = file.WriteLine(line) && allWritten;
            }
            file.Close();
            planActive = false;
            EXPECT_TRUE(allWritten);
            EXPECT_GT(callsSeen, 0) << "the plan reached no call: the test proves nothing";
            EXPECT_EQ(ReadFileBytes(path_), ExpectedBytes(lines));
        }
    }
}

TEST_F(TextFileIo, ReadsEveryLineThroughInterruptionsAndShortReads) {
    const std::vector<std::string> lines = SampleLines();
    {
        TextFile file;
        ASSERT_EQ(file.CreateNew(path_), CreateNewOutcome::Created);
        for (const std::string& line : lines) {
            file.WriteLine(line);
        }
    }
    for (const IoPlan& each : kPlans) {
        SCOPED_TRACE(each.name);
        TextFile file;
        ASSERT_EQ(file.OpenForReading(path_), FileError::None);
        plan = each;
        callsSeen = 0;
        planActive = true;
        std::vector<std::string> read;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            read.push_back(file.ReadLine(TextEncoding::Utf8));
        }
        const std::string afterTheEnd = file.ReadLine(TextEncoding::Utf8);
        planActive = false;
        EXPECT_GT(callsSeen, 0) << "the plan reached no call: the test proves nothing";
        EXPECT_EQ(read, lines);
        EXPECT_EQ(afterTheEnd, "");
    }
}

struct FullDiskCase {
    const char* name;
    bool writeThrough;
    std::size_t roomForTheRow;  // how many of the row's bytes reach the disk
};

// A row that runs out of room: with write-through the part that reached the disk is taken back,
// however small, so that the next line is never glued onto a fragment; in either mode the
// failure stays with the file, and Sync reports it.
TEST_F(TextFileIo, ARowThatRunsOutOfRoomIsTakenBackAndTheFileStaysFailed) {
    const std::string header = "Original\tModell";
    const std::string row = "1,0\t87,0\t100,00\t1,15";
    // clang-format off
    const FullDiskCase cases[] = {
        {"write-through, no byte of the row",       true,  0},
        {"write-through, one byte of the row",      true,  1},
        {"write-through, all but the last byte",    true,  row.size() + 1},
        {"buffered, no byte at the flush",          false, 0},
        {"buffered, one byte at the flush",         false, 1},
    };
    // clang-format on
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path_);
        TextFile file;
        ASSERT_EQ(file.CreateNew(path_), CreateNewOutcome::Created);
        file.SetWriteThrough(c.writeThrough);
        ASSERT_TRUE(file.WriteLine(header));
        ASSERT_TRUE(file.Sync()) << "the control: with room the header goes out";
        room = c.roomForTheRow;
        diskFilling = true;
        EXPECT_EQ(file.WriteLine(row), !c.writeThrough) << "a buffered row fails at the flush";
        EXPECT_FALSE(file.Sync());
        room = 1000;
        EXPECT_FALSE(file.WriteLine("later"));
        EXPECT_FALSE(file.Sync());
        file.Close();
        diskFilling = false;
        const std::string bytes = ReadFileBytes(path_);
        if (c.writeThrough) {
            EXPECT_EQ(bytes, header + "\r\n");
        } else {
            EXPECT_EQ(bytes, header + "\r\n" + (row + "\r\n").substr(0, c.roomForTheRow));
        }
    }
}

}  // namespace
