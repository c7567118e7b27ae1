#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "files/native_file.h"

// Windows holds a file exclusively by opening it with share mode 0: as long as the handle is
// open, no other open of the file succeeds (ERROR_SHARING_VIOLATION), and the file cannot be
// renamed, replaced or removed under its name either, so the name keeps naming it.

namespace {

HANDLE AsHandle(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

std::intptr_t AsNative(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// The program's paths are UTF-8; Windows takes them as UTF-16, so that a folder or file name
// with umlauts means the same file whatever code page the system uses. A path that is no
// UTF-8 names no file: it becomes an empty path, which every open refuses.
std::wstring WidePath(const std::string& path) {
    if (path.empty() || path.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(path.size());
    const int needed =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), needed);
    return wide;
}

// The outcome of a failed call, as FileError and as the errno a POSIX call would have left.
FileError FailureOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
            errno = ENOENT;
            return FileError::NoSuchFile;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            errno = EWOULDBLOCK;
            return FileError::Held;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            return FileError::NameTaken;
        case ERROR_ACCESS_DENIED:
            errno = EACCES;
            return FileError::NotAllowed;
        case ERROR_WRITE_PROTECT:
            errno = EROFS;
            return FileError::Other;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            return FileError::Other;
        case ERROR_TOO_MANY_OPEN_FILES:
            errno = EMFILE;
            return FileError::Other;
        default:
            errno = EIO;
            return FileError::Other;
    }
}

// How an open treats the name: what CreateFileW calls its creation disposition, and whether
// the file may be removed through the handle later (a file the program made or empties).
struct OpenMode {
    DWORD access;
    DWORD share;
    DWORD disposition;
    bool removable;
};

// Opens the file and keeps it only when it is a file on a disk: a folder, a device (CON, NUL,
// COM1) or a pipe in its place fails with NotRegularFile (EINVAL), as on Linux.
FileError OpenHandle(const std::string& path, const OpenMode& mode, HANDLE& out) {
    out = INVALID_HANDLE_VALUE;
    const std::wstring wide = WidePath(path);
    if (wide.empty()) {
        errno = path.empty() ? ENOENT : EILSEQ;
        return path.empty() ? FileError::NoSuchFile : FileError::Other;
    }
    // DELETE lets CloseAndRemoveIfNamedBy remove exactly this file through its handle; where
    // the file's rights refuse it, the open goes on without.
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (mode.removable) {
        handle = CreateFileW(wide.c_str(), mode.access | DELETE, mode.share, nullptr,
                             mode.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE &&
        (!mode.removable || GetLastError() == ERROR_ACCESS_DENIED)) {
        handle = CreateFileW(wide.c_str(), mode.access, mode.share, nullptr, mode.disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Without backup semantics a folder cannot be opened at all, and says "access denied".
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            errno = EINVAL;
            return FileError::NotRegularFile;
        }
        return FailureOf(error);
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        errno = EINVAL;
        return FileError::NotRegularFile;
    }
    out = handle;
    return FileError::None;
}

// Write access, and read access too where the file allows it: a file we may write but not
// read is still written (as on Linux, where write-only is the fallback).
FileError OpenForWriting(const std::string& path, DWORD disposition, bool removable, HANDLE& out) {
    const FileError error =
        OpenHandle(path, {GENERIC_READ | GENERIC_WRITE, 0, disposition, removable}, out);
    if (error != FileError::NotAllowed) {
        return error;
    }
    return OpenHandle(path, {GENERIC_WRITE, 0, disposition, removable}, out);
}

bool SetLength(HANDLE handle, std::uint64_t length) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) != 0 &&
           SetEndOfFile(handle) != 0;
}

// A file system that cannot flush (some network and virtual drives) says so; there is nothing
// more to be done for it then, and it is no failure of the write.
bool Flushed(HANDLE handle) {
    if (FlushFileBuffers(handle) != 0) {
        return true;
    }
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

// Removes the file through its own handle, so that no other file that has come under the name
// is ever removed: it goes when the handle is closed.
bool MarkForRemoval(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace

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

FileError NativeFile::CreateOrEmpty(const std::string& path) {
    Close();
    // OPEN_ALWAYS and not CREATE_ALWAYS: the open is the hold, and the file is emptied only once
    // it is ours; CREATE_ALWAYS would also refuse a hidden file.
    HANDLE handle;
    const FileError error = OpenForWriting(path, OPEN_ALWAYS, true, handle);
    if (error != FileError::None) {
        return error;
    }
    if (!SetLength(handle, 0)) {
        const FileError failure = FailureOf(GetLastError());
        CloseHandle(handle);
        return failure;
    }
    native_ = AsNative(handle);
    return FileError::None;
}

FileError NativeFile::CreateNew(const std::string& path) {
    Close();
    // CREATE_NEW makes "no such name yet" and "created" one step, so no earlier file is emptied.
    HANDLE handle;
    const FileError error = OpenHandle(path, {GENERIC_WRITE, 0, CREATE_NEW, true}, handle);
    native_ = AsNative(handle);
    return error;
}

std::size_t NativeFile::WriteAll(const char* data, std::size_t size) {
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
    std::size_t done = 0;
    while (done < size) {
        const auto piece = static_cast<DWORD>(std::min(size - done, kLargestWrite));
        DWORD written = 0;
        if (WriteFile(AsHandle(native_), data + done, piece, &written, nullptr) == 0) {
            FailureOf(GetLastError());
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
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        FailureOf(GetLastError());
        return -1;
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
    const int saved = errno;
    CloseHandle(AsHandle(native_));
    native_ = -1;
    errno = saved;
}

bool SyncFolderOf(const std::string&) {
    // Windows has no call that hands a folder to the disk. The settings file's new name is on the
    // disk when MoveOver's rename returns (it writes through); a new log's name rests on the
    // file system's own journal, which NTFS writes out when the file is flushed.
    return true;
}

std::string ReplacementSteps::ResolvedPath(const std::string& path) {
    return path;
}

FileError ReplacementSteps::HoldCurrent(const std::string& path, NativeFile& file) {
    file.Close();
    // Held from the open on: no other copy can rename its own replacement over it meanwhile, so
    // the file under the name is the file held, and no second look is needed.
    HANDLE handle;
    const FileError error = OpenForWriting(path, OPEN_EXISTING, false, handle);
    file.native_ = AsNative(handle);
    return error;
}

FileError ReplacementSteps::TakeNew(const std::string& newPath, NativeFile& file) {
    file.Close();
    HANDLE handle;
    const FileError error =
        OpenHandle(newPath, {GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS, true}, handle);
    if (error != FileError::None) {
        return error;
    }
    if (!SetLength(handle, 0)) {
        const DWORD failure = GetLastError();
        MarkForRemoval(handle);
        CloseHandle(handle);
        return FailureOf(failure);
    }
    file.native_ = AsNative(handle);
    return FileError::None;
}

void ReplacementSteps::CopyPermissions(const NativeFile&, NativeFile&) {
    // A new file takes the rights of its folder, as the file it replaces had them.
}

bool ReplacementSteps::MoveOver(NativeFile& newFile, const std::string& newPath,
                                NativeFile& current, const std::string& targetPath) {
    // A file open without sharing cannot be renamed, nor renamed over: both are closed first.
    newFile.Close();
    current.Close();
    const std::wstring from = WidePath(newPath);
    const std::wstring to = WidePath(targetPath);
    if (from.empty() || to.empty()) {
        return false;
    }
    // One step that leaves either the old file or the new one under the name, and returns only
    // once the move is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
        return true;
    }
    const DWORD error = GetLastError();
    DeleteFileW(from.c_str());
    FailureOf(error);
    return false;
}
