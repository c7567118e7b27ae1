// The text file and the log where only Windows shows it: an open file is closed to other
// programs by the system itself, and a disk that fills up in the middle of a row.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/calculation_log.h"
#include "files/text_file.h"
#include "other_program_windows.h"

namespace {

TEST(TextFileOnWindows, AnOpenFileIsClosedToOtherPrograms) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("a.txt", "a\r\n");
    TextFile file;
    ASSERT_EQ(OtherProgramOpens("a.txt"), 0u) << "the control: nobody holds it yet";
    ASSERT_EQ(file.OpenForReading("a.txt"), FileError::None);
    EXPECT_EQ(OtherProgramOpens("a.txt"), DWORD{ERROR_SHARING_VIOLATION});
    ASSERT_EQ(file.CreateNew("b.txt"), CreateNewOutcome::Created);
    EXPECT_EQ(OtherProgramOpens("b.txt"), DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(OtherProgramOpens("a.txt"), 0u) << "the earlier file was closed";
    // A replacement holds the file it replaces and its new file beside it.
    ASSERT_TRUE(file.CreateReplacement("a.txt"));
    EXPECT_EQ(OtherProgramOpens("a.txt"), DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(OtherProgramOpens("a.txt.new"), DWORD{ERROR_SHARING_VIOLATION});
    file.Close();
    EXPECT_EQ(OtherProgramOpens("a.txt"), 0u);
}

// A full disk, for real: the folder lies on a volume with a few pages only, and a filler takes
// what is left of it, so that a row is cut by the system in the middle.
TEST(LogOnWindows, ARowThatDoesNotFitWholeIsTakenBackAndLoggingStops) {
    const char* smallVolume = std::getenv("VANTRELO_SMALL_VOLUME");
    if (smallVolume == nullptr) {
        GTEST_SKIP() << "VANTRELO_SMALL_VOLUME names no folder on a small volume to fill";
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(smallVolume);
    CalculationLog log;
    StartLoggingAt(
        log, [](const std::string&) {}, 1741028709);
    ASSERT_TRUE(IsLogging(log));
    const HANDLE filler = CreateFileW(L"filler", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(filler, INVALID_HANDLE_VALUE);
    const std::string chunk(4096, 'x');
    DWORD written = 1;
    while (written > 0 && WriteFile(filler, chunk.data(), static_cast<DWORD>(chunk.size()),
                                    &written, nullptr) != 0) {
    }
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL}) << "the control: the volume is full";

    const std::string header = LogHeaderBytes();
    const std::string row = "1,0\t87,0\t100,00\t1,15\r\n";
    int rows = 0;
    while (IsLogging(log) && rows < 100000) {
        AppendLogRow(log, ScaleState{1, 87, 100, 100.0f / 87.0f});
        ++rows;
    }
    EXPECT_FALSE(IsLogging(log));
    CloseHandle(filler);
    DeleteFileW(L"filler");
    const std::vector<std::string> logs = LogFilesHere();
    ASSERT_EQ(logs.size(), 1u);
    const std::string bytes = ReadFileBytes(logs[0]);
    std::filesystem::remove(logs[0]);
    std::filesystem::current_path(previous);
    // Every row that was reported written is whole, and the cut one is gone.
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ((bytes.size() - header.size()) % row.size(), 0u) << bytes.size();
    EXPECT_EQ(static_cast<int>((bytes.size() - header.size()) / row.size()), rows - 1);
    for (std::size_t at = header.size(); at + row.size() <= bytes.size(); at += row.size()) {
        ASSERT_EQ(bytes.substr(at, row.size()), row) << at;
    }
}

}  // namespace
