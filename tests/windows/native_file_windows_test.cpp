// The platform layer on Windows, checked against what another program sees through the plain
// system calls: a held file is closed to every other open, a failed step leaves the disk as it
// was, and paths are UTF-8 whatever the system's code page.

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/native_file.h"

namespace {

std::wstring Wide(const std::string& utf8) {
    const int needed =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        needed);
    return wide;
}

// Opens the file as another program would, sharing everything it can: what it gets is what
// the system enforces. Returns the error, 0 when the open succeeded.
DWORD OtherProgramOpens(const std::string& path, DWORD access) {
    const HANDLE handle = CreateFileW(Wide(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    CloseHandle(handle);
    return 0;
}

// The bytes, read as another program would (nothing of NativeFile involved).
std::string BytesOf(const std::string& path) {
    const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return "<unreadable>";
    }
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(handle, chunk, sizeof chunk, &got, nullptr) != 0 && got > 0) {
        bytes.append(chunk, got);
    }
    CloseHandle(handle);
    return bytes;
}

void Write(NativeFile& file, const std::string& bytes) {
    ASSERT_EQ(file.WriteAll(bytes.data(), bytes.size()), bytes.size());
}

struct HoldCase {
    const char* name;
    std::function<FileError(NativeFile&, const std::string&)> hold;
    const char* bytesAfterwards;  // what the hold itself leaves in the file
};

TEST(HeldFile, NoOtherOpenRemoveOrRenameSucceedsUntilItIsClosed) {
    const HoldCase cases[] = {
        {"open for reading",
         [](NativeFile& f, const std::string& p) { return f.OpenForReading(p); }, "earlier\r\n"},
        {"create or empty", [](NativeFile& f, const std::string& p) { return f.CreateOrEmpty(p); },
         ""},
        {"hold the current file",
         [](NativeFile& f, const std::string& p) { return ReplacementSteps::HoldCurrent(p, f); },
         "earlier\r\n"},
        {"take a new file",
         [](NativeFile& f, const std::string& p) { return ReplacementSteps::TakeNew(p, f); }, ""},
    };
    ScopedWorkingDirectory folder;
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "held.txt";
        WriteFileBytes(path, "earlier\r\n");
        // The control: unheld, another program opens, and a second NativeFile holds, freely.
        ASSERT_EQ(OtherProgramOpens(path, GENERIC_READ), 0u);
        {
            NativeFile file;
            ASSERT_EQ(c.hold(file, path), FileError::None);
            // Every access to the data is refused (asking for the attributes alone is no access
            // to the file's bytes, and Windows lets that through).
            for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE},
                                       DWORD{FILE_APPEND_DATA}, DWORD{DELETE}}) {
                SCOPED_TRACE(access);
                EXPECT_EQ(OtherProgramOpens(path, access), DWORD{ERROR_SHARING_VIOLATION});
            }
            NativeFile second;
            errno = 0;
            EXPECT_EQ(second.OpenForReading(path), FileError::Held);
            EXPECT_EQ(errno, EWOULDBLOCK);
            EXPECT_EQ(second.CreateOrEmpty(path), FileError::Held);
            EXPECT_EQ(ReplacementSteps::HoldCurrent(path, second), FileError::Held);
            EXPECT_FALSE(second.IsOpen());
            EXPECT_EQ(DeleteFileW(L"held.txt"), 0);
            WriteFileBytes("other.txt", "other\r\n");
            EXPECT_EQ(MoveFileExW(L"other.txt", L"held.txt", MOVEFILE_REPLACE_EXISTING), 0);
        }
        EXPECT_EQ(OtherProgramOpens(path, GENERIC_READ | GENERIC_WRITE), 0u);
        EXPECT_EQ(BytesOf(path), c.bytesAfterwards);
    }
}

TEST(HeldFile, ANewLogIsHeldFromItsCreation) {
    ScopedWorkingDirectory folder;
    NativeFile log;
    ASSERT_EQ(log.CreateNew("Liste.csv"), FileError::None);
    EXPECT_EQ(OtherProgramOpens("Liste.csv", GENERIC_READ), DWORD{ERROR_SHARING_VIOLATION});
    NativeFile second;
    EXPECT_EQ(second.CreateNew("Liste.csv"), FileError::NameTaken);
    EXPECT_EQ(second.CreateOrEmpty("Liste.csv"), FileError::Held);
    log.Close();
    EXPECT_EQ(OtherProgramOpens("Liste.csv", GENERIC_READ), 0u);
}

TEST(SharedReading, LetsOtherReadersInButNoHolderNorWriter) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("help.bmp", "BM");
    NativeFile first;
    ASSERT_EQ(first.OpenSharedForReading("help.bmp"), FileError::None);
    NativeFile second;
    EXPECT_EQ(second.OpenSharedForReading("help.bmp"), FileError::None);
    NativeFile holder;
    EXPECT_EQ(holder.OpenForReading("help.bmp"), FileError::Held);
    EXPECT_EQ(OtherProgramOpens("help.bmp", GENERIC_WRITE), DWORD{ERROR_SHARING_VIOLATION});
}

struct FailureCase {
    const char* name;
    std::function<FileError(NativeFile&)> open;
    FileError error;
    int errnoValue;
};

// Each failure as FileError and errno, as the POSIX side reports it, and nothing on disk changed.
TEST(FailedOpen, ReportsWhyAsOnLinuxAndChangesNothing) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("present.txt", "present\r\n");
    WriteFileBytes("readonly.txt", "kept\r\n");
    ASSERT_NE(SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_READONLY), 0);
    std::filesystem::create_directory("folder");
    std::vector<FailureCase> cases = {
        {"no such file", [](NativeFile& f) { return f.OpenForReading("missing.txt"); },
         FileError::NoSuchFile, ENOENT},
        {"no such folder", [](NativeFile& f) { return f.OpenForReading("Assets/Korvane.ini"); },
         FileError::NoSuchFile, ENOENT},
        {"no folder to create in", [](NativeFile& f) { return f.CreateNew("Assets/x.csv"); },
         FileError::NoSuchFile, ENOENT},
        {"empty name", [](NativeFile& f) { return f.CreateNew(""); }, FileError::NoSuchFile,
         ENOENT},
        {"a folder to read", [](NativeFile& f) { return f.OpenForReading("folder"); },
         FileError::NotRegularFile, EINVAL},
        {"a folder to write", [](NativeFile& f) { return f.CreateOrEmpty("folder"); },
         FileError::NotRegularFile, EINVAL},
        {"a device", [](NativeFile& f) { return f.OpenForReading("NUL"); },
         FileError::NotRegularFile, EINVAL},
        {"name taken", [](NativeFile& f) { return f.CreateNew("present.txt"); },
         FileError::NameTaken, EEXIST},
        {"nothing to replace",
         [](NativeFile& f) { return ReplacementSteps::HoldCurrent("missing.txt", f); },
         FileError::NoSuchFile, ENOENT},
    };
    // Windows refuses to write a read-only file to everyone; Wine, run as root, lets the write
    // through as Linux does for root, and there the rows would test nothing.
    if (OtherProgramOpens("readonly.txt", GENERIC_WRITE) == ERROR_ACCESS_DENIED) {
        cases.push_back({"read-only file emptied",
                         [](NativeFile& f) { return f.CreateOrEmpty("readonly.txt"); },
                         FileError::NotAllowed, EACCES});
        cases.push_back(
            {"read-only file replaced",
             [](NativeFile& f) { return ReplacementSteps::HoldCurrent("readonly.txt", f); },
             FileError::NotAllowed, EACCES});
    } else {
        std::cout << "The system lets a read-only file be written: its rows are left out.\n";
    }
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        NativeFile file;
        errno = 0;
        EXPECT_EQ(c.open(file), c.error);
        EXPECT_EQ(errno, c.errnoValue);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(BytesOf("present.txt"), "present\r\n");
    EXPECT_EQ(BytesOf("readonly.txt"), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists("missing.txt"));
    SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST(Writing, BytesGoOutAsGivenAndAHalfLineIsTakenBack) {
    ScopedWorkingDirectory folder;
    NativeFile file;
    ASSERT_EQ(file.CreateNew("Liste.csv"), FileError::None);
    // No text mode anywhere: CR LF stays two bytes, LF is not widened.
    Write(file, "1,0\t87,0\r\n");
    Write(file, "half");
    ASSERT_TRUE(file.TruncateTo(10));
    std::uint64_t size = 0;
    ASSERT_TRUE(file.Size(size));
    EXPECT_EQ(size, 10u);
    // The next row goes where the half one began, not after a gap.
    Write(file, "2,0\n");
    EXPECT_TRUE(file.SyncData());
    EXPECT_TRUE(file.SyncAll());
    file.Close();
    EXPECT_EQ(BytesOf("Liste.csv"), "1,0\t87,0\r\n2,0\n");
}

TEST(Reading, GivesTheBytesThenZeroAtTheEnd) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("in.txt", std::string(5000, 'x'));
    NativeFile file;
    ASSERT_EQ(file.OpenForReading("in.txt"), FileError::None);
    char buffer[4096];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4096);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 904);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
}

TEST(Removal, RemovesTheHeldFileAndClosesIt) {
    ScopedWorkingDirectory folder;
    const std::vector<std::pair<const char*, std::function<FileError(NativeFile&)>>> ways = {
        {"created new", [](NativeFile& f) { return f.CreateNew("a.csv"); }},
        {"created or emptied", [](NativeFile& f) { return f.CreateOrEmpty("a.csv"); }},
        {"taken new", [](NativeFile& f) { return ReplacementSteps::TakeNew("a.csv", f); }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        NativeFile file;
        ASSERT_EQ(open(file), FileError::None);
        Write(file, "header\r\n");
        EXPECT_TRUE(file.CloseAndRemoveIfNamedBy("a.csv"));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(std::filesystem::exists("a.csv"));
    }
}

TEST(Replacement, TheNewFileTakesTheOldOnesPlaceInOneStep) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("Korvane.ini", "old\r\n");
    NativeFile current;
    ASSERT_EQ(ReplacementSteps::HoldCurrent("Korvane.ini", current), FileError::None);
    NativeFile fresh;
    ASSERT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", fresh), FileError::None);
    Write(fresh, "new\r\n");
    ASSERT_TRUE(fresh.SyncAll());
    EXPECT_EQ(BytesOf("Korvane.ini"), "<unreadable>") << "held while the new file is written";
    EXPECT_TRUE(ReplacementSteps::MoveOver(fresh, "Korvane.ini.new", current, "Korvane.ini"));
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_FALSE(current.IsOpen());
    EXPECT_EQ(BytesOf("Korvane.ini"), "new\r\n");
    EXPECT_FALSE(std::filesystem::exists("Korvane.ini.new"));
}

TEST(Replacement, AFailedMoveLeavesTheOldFileWholeAndRemovesTheNewOne) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("Korvane.ini", "old\r\n");
    NativeFile fresh;
    ASSERT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", fresh), FileError::None);
    Write(fresh, "new\r\n");
    ASSERT_TRUE(fresh.SyncAll());
    {
        // Another copy has taken the file in the moment between the close and the move.
        NativeFile otherCopy;
        ASSERT_EQ(otherCopy.OpenForReading("Korvane.ini"), FileError::None);
        NativeFile none;
        EXPECT_FALSE(ReplacementSteps::MoveOver(fresh, "Korvane.ini.new", none, "Korvane.ini"));
    }
    EXPECT_EQ(BytesOf("Korvane.ini"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists("Korvane.ini.new"));
}

TEST(Replacement, AnotherCopysNewFileIsNotTaken) {
    ScopedWorkingDirectory folder;
    NativeFile otherCopy;
    ASSERT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", otherCopy), FileError::None);
    Write(otherCopy, "theirs\r\n");
    NativeFile mine;
    EXPECT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", mine), FileError::Held)
        << "Held, not NotAllowed: the folder does allow a new file";
    otherCopy.Close();
    EXPECT_EQ(BytesOf("Korvane.ini.new"), "theirs\r\n");
}

// The names need UTF-16: "Ω" is in no Western code page, so a path that went through the code
// page would come out as "?" (or fail) instead.
TEST(Paths, AreUtf8WithUmlautsAndCharactersOutsideTheCodePage) {
    ScopedWorkingDirectory folder;
    const std::string dir = "Maßstäbe Ölmühle Ω";
    const std::string name = dir + "/Übersicht ß Ω.csv";
    ASSERT_NE(CreateDirectoryW(Wide(dir).c_str(), nullptr), 0);
    NativeFile file;
    ASSERT_EQ(file.CreateNew(name), FileError::None);
    Write(file, "Original-Maß\r\n");
    file.Close();

    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(dir + "/*.csv").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(found.cFileName), L"\u00DCbersicht \u00DF \u03A9.csv");
    EXPECT_EQ(FindNextFileW(search, &found), 0) << "exactly one file";
    FindClose(search);

    ASSERT_EQ(file.OpenForReading(name), FileError::None);
    char buffer[64];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 15);
    file.Close();

    // The replacement too: "<name>.new" beside it and the rename.
    NativeFile current;
    ASSERT_EQ(ReplacementSteps::HoldCurrent(name, current), FileError::None);
    NativeFile fresh;
    ASSERT_EQ(ReplacementSteps::TakeNew(name + ".new", fresh), FileError::None);
    Write(fresh, "neu\r\n");
    ASSERT_TRUE(fresh.SyncAll());
    EXPECT_TRUE(ReplacementSteps::MoveOver(fresh, name + ".new", current, name));
    EXPECT_EQ(BytesOf(name), "neu\r\n");
}

}  // namespace
