// TextFile's write and read loops against a kernel that interrupts calls (EINTR) and moves
// fewer bytes than asked: this executable is linked with write and read wrapped (-Wl,--wrap).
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

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __real_read(int fd, void* data, size_t size);

ssize_t __wrap_write(int fd, const void* data, size_t size) {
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
    ~TextFileIo() override { planActive = false; }

    TemporaryFolder folder_;
    std::string path_ = folder_.PathOf("lines.txt");
};

TEST_F(TextFileIo, WritesEveryByteThroughInterruptionsAndShortWrites) {
    const std::vector<std::string> lines = SampleLines();
    for (const bool writeThrough : {false, true}) {
        for (const IoPlan& each : kPlans) {
            SCOPED_TRACE(std::string(each.name) + (writeThrough ? ", write-through" : ""));
            TextFile file;
            ASSERT_TRUE(file.CreateForWriting(path_));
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
        ASSERT_TRUE(file.CreateForWriting(path_));
        for (const std::string& line : lines) {
            file.WriteLine(line);
        }
    }
    for (const IoPlan& each : kPlans) {
        SCOPED_TRACE(each.name);
        TextFile file;
        ASSERT_TRUE(file.OpenForReading(path_));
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

}  // namespace
