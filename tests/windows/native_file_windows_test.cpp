// The platform layer on Windows, checked against what another program sees through the plain
// system calls: a held file is closed to every other open, a device or a read-only file is
// refused, a failed rename leaves the old file, and paths are UTF-8 whatever the code page.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/native_file.h"
#include "other_program_windows.h"

namespace {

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
        // The control: unheld, another program opens it freely.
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
            EXPECT_EQ(DeleteFileW(L"held.txt"), 0);
            WriteFileBytes("other.txt", "other\r\n");
            EXPECT_EQ(MoveFileExW(L"other.txt", L"held.txt", MOVEFILE_REPLACE_EXISTING), 0);
        }
        EXPECT_EQ(OtherProgramOpens(path, GENERIC_READ | GENERIC_WRITE), 0u);
        EXPECT_EQ(OtherProgramReads(path), c.bytesAfterwards);
    }
}

TEST(HeldFile, ANewLogIsHeldFromItsCreation) {
    ScopedWorkingDirectory folder;
    NativeFile log;
    ASSERT_EQ(log.CreateNew("Liste.csv"), FileError::None);
    EXPECT_EQ(OtherProgramOpens("Liste.csv", GENERIC_READ), DWORD{ERROR_SHARING_VIOLATION});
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
};

// What only Windows has under a file's name: its devices, and a read-only attribute that binds
// everyone. Nothing on disk changes.
TEST(FailedOpen, ADeviceAndAReadOnlyFileAreRefused) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("readonly.txt", "kept\r\n");
    ASSERT_NE(SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_READONLY), 0);
    std::vector<FailureCase> cases = {
        {"a device to read", [](NativeFile& f) { return f.OpenForReading("NUL"); },
         FileError::NotRegularFile},
        {"a device to replace",
         [](NativeFile& f) { return ReplacementSteps::HoldCurrent("NUL", f); },
         FileError::NotRegularFile},
    };
    // Windows refuses to write a read-only file to everyone; Wine, run as root, lets the write
    // through as Linux does for root, and there the row would test nothing.
    if (OtherProgramOpens("readonly.txt", GENERIC_WRITE) == ERROR_ACCESS_DENIED) {
        cases.push_back(
            {"read-only file replaced",
             [](NativeFile& f) { return ReplacementSteps::HoldCurrent("readonly.txt", f); },
             FileError::NotAllowed});
    } else {
        std::cout << "The system lets a read-only file be written: its row is left out.\n";
    }
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        NativeFile file;
        EXPECT_EQ(c.open(file), c.error);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(OtherProgramReads("readonly.txt"), "kept\r\n");
    SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_NORMAL);
}

// A file held without sharing cannot be renamed over, so another copy that takes the file in
// the moment between our close and our rename makes the rename fail.
TEST(Replacement, AFailedMoveLeavesTheOldFileWholeAndRemovesTheNewOne) {
    ScopedWorkingDirectory folder;
    WriteFileBytes("Korvane.ini", "old\r\n");
    NativeFile fresh;
    ASSERT_EQ(ReplacementSteps::TakeNew("Korvane.ini.new", fresh), FileError::None);
    Write(fresh, "new\r\n");
    ASSERT_TRUE(fresh.SyncAll());
    {
        NativeFile otherCopy;
        ASSERT_EQ(otherCopy.OpenForReading("Korvane.ini"), FileError::None);
        NativeFile none;
        EXPECT_FALSE(ReplacementSteps::MoveOver(fresh, "Korvane.ini.new", none, "Korvane.ini"));
    }
    EXPECT_EQ(OtherProgramReads("Korvane.ini"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists("Korvane.ini.new"));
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
    EXPECT_EQ(OtherProgramReads(name), "neu\r\n");
}

}  // namespace
