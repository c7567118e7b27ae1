// The text file, the settings and the log on Windows: the bytes are those written on Linux, an
// open file is closed to other programs by the system itself, and folders with umlauts work.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/calculation_log.h"
#include "files/settings_file.h"
#include "files/text_file.h"

namespace {

constexpr UINT kWestern = 1252;
const std::string kOneToEightySeven =
    "Korvane Init File\r\nOriginal-Scale:\r\n1\r\nModel-Scale:\r\n87\r\n";

// What another program gets when it opens the file, sharing everything: 0 when it may.
DWORD OtherProgramOpens(const wchar_t* path) {
    const HANDLE handle =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    CloseHandle(handle);
    return 0;
}

// The size the folder entry shows; asking it needs no access to the bytes, so it works while
// the file is held.
std::uint64_t SizeOnDisk(const wchar_t* path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(path, GetFileExInfoStandard, &data) == 0) {
        return UINT64_MAX;
    }
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// The current directory, for one test, is a folder whose name needs more than the code page.
class UmlautFolder {
  public:
    UmlautFolder() {
        EXPECT_NE(CreateDirectoryW(kName, nullptr), 0);
        EXPECT_NE(SetCurrentDirectoryW(kName), 0);
    }
    ~UmlautFolder() { SetCurrentDirectoryW(L".."); }
    UmlautFolder(const UmlautFolder&) = delete;
    UmlautFolder& operator=(const UmlautFolder&) = delete;

  private:
    static constexpr const wchar_t* kName = L"Modellbahn Ma\u00DFst\u00E4be \u03A9";
};

TEST(TextFileOnWindows, WritesCrLfAsTwoBytesAndReadsEveryLineEnd) {
    ScopedWorkingDirectory folder;
    TextFile file;
    ASSERT_TRUE(file.CreateForWriting("out.txt"));
    file.WriteLine("a");
    file.WriteLine("Maß");
    file.Close();
    // No text mode anywhere: a CR LF must not become CR CR LF.
    EXPECT_EQ(ReadFileBytes("out.txt"), "a\r\nMa\xC3\x9F\r\n");

    WriteFileBytes("in.txt", "a\r\nb\nc\rd");
    ASSERT_TRUE(file.OpenForReading("in.txt"));
    for (const char* expected : {"a", "b", "c", "d", ""}) {
        EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), expected);
    }
}

TEST(TextFileOnWindows, AnsiIsTheSystemsCodePage) {
    if (GetACP() != kWestern) {
        GTEST_SKIP() << "the system's code page is " << GetACP();
    }
    ScopedWorkingDirectory folder;
    TextFile file;
    ASSERT_TRUE(file.CreateForWriting("out.txt"));
    file.WriteLine("€ ß Ā 中", TextEncoding::Ansi);
    file.Close();
    EXPECT_EQ(ReadFileBytes("out.txt"), "\x80 \xDF ? ?\r\n");
    ASSERT_TRUE(file.OpenForReading("out.txt"));
    EXPECT_EQ(file.ReadLine(TextEncoding::Ansi), "€ ß ? ?");
}

TEST(TextFileOnWindows, AnOpenFileIsClosedToOtherPrograms) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("a.txt", "a\r\n");
    TextFile file;
    ASSERT_EQ(OtherProgramOpens(L"a.txt"), 0u) << "the control: nobody holds it yet";
    ASSERT_TRUE(file.OpenForReading("a.txt"));
    EXPECT_EQ(OtherProgramOpens(L"a.txt"), DWORD{ERROR_SHARING_VIOLATION});
    ASSERT_TRUE(file.CreateForWriting("a.txt"));
    EXPECT_EQ(OtherProgramOpens(L"a.txt"), DWORD{ERROR_SHARING_VIOLATION});
    ASSERT_EQ(file.CreateNew("b.txt"), CreateNewOutcome::Created);
    EXPECT_EQ(OtherProgramOpens(L"b.txt"), DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(OtherProgramOpens(L"a.txt"), 0u) << "the earlier file was closed";
    // A replacement holds the file it replaces and its new file beside it.
    ASSERT_TRUE(file.CreateReplacement("a.txt"));
    EXPECT_EQ(OtherProgramOpens(L"a.txt"), DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(OtherProgramOpens(L"a.txt.new"), DWORD{ERROR_SHARING_VIOLATION});
    file.Close();
    EXPECT_EQ(OtherProgramOpens(L"a.txt"), 0u);
}

TEST(TextFileOnWindows, AnUnfinishedReplacementLeavesTheFileWhole) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("Korvane.ini", kOneToEightySeven);
    {
        TextFile file;
        ASSERT_TRUE(file.CreateReplacement("Korvane.ini"));
        file.WriteLine("Korvane Init File");
    }
    EXPECT_EQ(ReadFileBytes("Korvane.ini"), kOneToEightySeven);
    EXPECT_FALSE(std::filesystem::exists("Korvane.ini.new"));
}

TEST(SettingsOnWindows, SavesTheSameBytesAndLoadsThemBackInAFolderWithUmlauts) {
    ScopedWorkingDirectory folder;
    UmlautFolder umlauts;
    std::filesystem::create_directory("Assets");
    SaveSettings(ScaleState{1.0f, 87.0f, 0.0f, 0.0f});
    EXPECT_EQ(ReadFileBytes(kSettingsFilePath), kOneToEightySeven);

    SaveSettings(ScaleState{22.5f, 160.0f, 0.0f, 0.0f});
    ScaleState loaded;
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::File);
    EXPECT_EQ(loaded.originalScale, 22.5f);
    EXPECT_EQ(loaded.modelScale, 160.0f);
    EXPECT_FALSE(std::filesystem::exists("Assets/Korvane.ini.new"));
    EXPECT_EQ(OtherProgramOpens(L"Assets\\Korvane.ini"), 0u) << "released after each";
}

// The settings tell a missing file from an unreadable one by errno, which Windows' errors
// must set as POSIX would.
TEST(SettingsOnWindows, NoFileAndNoFolderAreNoFileAndAFolderInItsPlaceIsUnreadable) {
    ScopedWorkingDirectory folder;
    ScaleState loaded;
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::NoFile) << "no Assets folder";
    std::filesystem::create_directory("Assets");
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::NoFile) << "no file in it";
    std::filesystem::create_directory(kSettingsFilePath);
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::Unreadable) << "a folder in its place";
    SaveSettings(ScaleState{22.5f, 160.0f, 0.0f, 0.0f});
    EXPECT_TRUE(std::filesystem::is_directory(kSettingsFilePath));
    EXPECT_FALSE(std::filesystem::exists("Assets/Korvane.ini.new"));
}

TEST(SettingsOnWindows, AFileAnotherProgramHoldsIsLeftAsItWas) {
    ScopedWorkingDirectory folder;
    std::filesystem::create_directory("Assets");
    WriteFileBytes(kSettingsFilePath, kOneToEightySeven);
    const HANDLE other = CreateFileW(L"Assets\\Korvane.ini", GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ScaleState loaded{5, 5, 0, 0};
    EXPECT_EQ(LoadSettings(loaded), SettingsSource::Unreadable);
    EXPECT_EQ(loaded.originalScale, 1.0f);
    EXPECT_EQ(loaded.modelScale, 87.0f);
    SaveSettings(ScaleState{22.5f, 160.0f, 0.0f, 0.0f});
    CloseHandle(other);
    EXPECT_EQ(ReadFileBytes(kSettingsFilePath), kOneToEightySeven);
    EXPECT_FALSE(std::filesystem::exists("Assets/Korvane.ini.new"));
}

TEST(LogOnWindows, EachRowIsInTheFileAsItComesAndNoOtherProgramOpensIt) {
    ScopedWorkingDirectory folder;
    UmlautFolder umlauts;
    CalculationLog log;
    std::vector<std::string> notices;
    // 3 March 2025, 19:05:09 UTC; the name is in local time, which only the length fixes here.
    StartLoggingAt(
        log, [&notices](const std::string& name) { notices.push_back(name); }, 1741028709);
    ASSERT_TRUE(IsLogging(log));
    ASSERT_EQ(notices.size(), 1u);
    const std::string name = notices[0];
    EXPECT_EQ(name.size(), std::string("Liste_2025-03-03_19-05-09.csv").size());
    const std::wstring wideName(name.begin(), name.end());
    EXPECT_EQ(OtherProgramOpens(wideName.c_str()), DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(SizeOnDisk(wideName.c_str()), 61u) << "the header";
    AppendLogRow(log, ScaleState{1, 87, 100, 100.0f / 87.0f});
    MakeLogDurable(log);
    EXPECT_EQ(SizeOnDisk(wideName.c_str()), 61u + 22u) << "the row, before the log is closed";
    StopLogging(log);
    EXPECT_EQ(ReadFileBytes(name),
              std::string(kLogHeaderLine) + "\r\n" + "1,0\t87,0\t100,00\t1,15\r\n");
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

    const std::string header = std::string(kLogHeaderLine) + "\r\n";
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
