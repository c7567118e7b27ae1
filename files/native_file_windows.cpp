#include <windows.h>

#include "files/file_handle_windows.h"
#include "files/native_file.h"

// Windows holds a file exclusively by opening it with share mode 0: as long as the handle is
// open, no other open of the file succeeds (ERROR_SHARING_VIOLATION), and the file cannot be
// renamed, replaced or removed under its name either, so the name keeps naming it.

using namespace windows_file;

FileError NativeFile::OpenForReading(const std::string& path) {
    Close();
    HANDLE handle;
    const FileError error = OpenHandle(path, {GENERIC_READ, 0, OPEN_EXISTING, false}, handle);
    native_ = AsNative(handle);
    return error;
}

FileError NativeFile::OpenSharedForReading(const std::string& path) {
    Close();
    HANDLE handle;
    const FileError error =
        OpenHandle(path, {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, false}, handle);
    native_ = AsNative(handle);
    return error;
}

FileError NativeFile::CreateNew(const std::string& path) {
    Close();
    HANDLE handle;
    const FileError error = OpenHeldForWriting(path, WriteOpen::New, handle);
    native_ = AsNative(handle);
    return error;
}

// Writing, reading, cutting and syncing change the file this object owns, though not the handle
// that names it: they are not const, whatever the compiler could allow.
// NOLINTBEGIN(readability-make-member-function-const)
std::size_t NativeFile::WriteAll(const char* data, std::size_t size) {
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
    std::size_t done = 0;
    while (done < size) {
        const auto piece = static_cast<DWORD>(std::min(size - done, kLargestWrite));
        DWORD written = 0;
        if (WriteFile(AsHandle(native_), data + done, piece, &written, nullptr) == 0) {
            done += written;
            break;
        }
        if (written == 0) {
            break;
        }
        done += written;
    }
    return done;
}

std::ptrdiff_t NativeFile::Read(char* data, std::size_t size) {
    constexpr std::size_t kLargestRead = std::size_t{1} << 30;
    const auto piece = static_cast<DWORD>(std::min(size, kLargestRead));
    DWORD got = 0;
    if (ReadFile(AsHandle(native_), data, piece, &got, nullptr) == 0) {
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool NativeFile::Size(std::uint64_t& bytes) const {
    LARGE_INTEGER size;
    if (GetFileSizeEx(AsHandle(native_), &size) == 0) {
        return false;
    }
    bytes = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool NativeFile::TruncateTo(std::uint64_t length) {
    return SetLength(AsHandle(native_), length);
}

bool NativeFile::SyncData() {
    return Flushed(AsHandle(native_));
}

bool NativeFile::SyncAll() {
    return Flushed(AsHandle(native_));
}
// NOLINTEND(readability-make-member-function-const)

bool NativeFile::CloseAndRemoveIfNamedBy(const std::string& path) {
    if (native_ == -1) {
        return false;
    }
    // While the handle is open without sharing, nobody can have renamed another file over this
    // name, so the name still names this file: removing it through the handle is exact. Without
    // DELETE access on the handle, the name is removed right after the close instead.
    const bool marked = MarkForRemoval(AsHandle(native_));
    Close();
    if (marked) {
        return true;
    }
    const std::wstring wide = WidePath(path);
    return !wide.empty() && DeleteFileW(wide.c_str()) != 0;
}

void NativeFile::Close() {
    if (native_ == -1) {
        return;
    }
    CloseHandle(AsHandle(native_));
    native_ = -1;
}

bool SyncFolderOf(const std::string&) {
    // Windows has no call that hands a folder to the disk. A name rests on the file system's own
    // journal, which NTFS writes out when the file is flushed: MoveOver flushes the settings file
    // after its rename, and a new log is flushed after its header.
    return true;
}
