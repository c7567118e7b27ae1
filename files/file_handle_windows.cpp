#include "files/file_handle_windows.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <initializer_list>

namespace windows_file {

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

namespace {

// A folder in the file's place answers every open with "access denied"; told apart from a file
// that is denied for a moment, it is not waited on, and it is reported as no regular file.
constexpr DWORD kFolderInThePlace = ERROR_DIRECTORY;

// One round of the open: each mode in turn while the file's rights refuse the one before.
// NO_ERROR with the handle in out, or the system's error.
DWORD TryOpen(const std::wstring& wide, std::initializer_list<OpenMode> modes, HANDLE& out) {
    DWORD error = ERROR_ACCESS_DENIED;
    for (const OpenMode& mode : modes) {
        // DELETE lets CloseAndRemoveIfNamedBy remove exactly this file through its handle; where
        // the file's rights refuse it, the open goes on without. Any other failure (another
        // program holding the file among them) is no reason to give the right up.
        if (mode.removable) {
            out = CreateFileW(wide.c_str(), mode.access | DELETE, mode.share, nullptr,
                              mode.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (out != INVALID_HANDLE_VALUE) {
                return NO_ERROR;
            }
            error = GetLastError();
            if (error != ERROR_ACCESS_DENIED) {
                return error;
            }
        }
        out = CreateFileW(wide.c_str(), mode.access, mode.share, nullptr, mode.disposition,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE) {
            return NO_ERROR;
        }
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED) {
            return error;
        }
    }
    // Without backup semantics a folder cannot be opened at all, and says "access denied".
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return kFolderInThePlace;
    }
    return error;
}

// Opens the file and keeps it only when it is a file on a disk: a folder, a device (CON, NUL,
// COM1) or a pipe in its place fails with NotRegularFile (EINVAL), as on Linux.
FileError Open(const std::string& path, std::initializer_list<OpenMode> modes, HANDLE& out) {
    out = INVALID_HANDLE_VALUE;
    const std::wstring wide = WidePath(path);
    if (wide.empty()) {
        errno = path.empty() ? ENOENT : EILSEQ;
        return path.empty() ? FileError::NoSuchFile : FileError::Other;
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD error = Retried([&] { return TryOpen(wide, modes, handle); });
    if (error == kFolderInThePlace) {
        errno = EINVAL;
        return FileError::NotRegularFile;
    }
    if (error != NO_ERROR) {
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

}  // namespace

// Virus scanners, the search indexer and sync tools open a file right after it was written or
// closed, mostly without sharing; and a file whose removal is still pending says "access
// denied". Each is over within moments.
bool IsMomentary(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// About a second in all, in short waits that grow: a scanner's moment is over after the first
// few, and another running copy that holds the file is refused no more than that late.
DWORD Retried(const std::function<DWORD()>& attempt) {
    constexpr ULONGLONG kPatience = 1000;
    constexpr DWORD kLongestPause = 100;
    const ULONGLONG start = GetTickCount64();
    DWORD pause = 5;
    for (;;) {
        const DWORD error = attempt();
        if (!IsMomentary(error) || GetTickCount64() - start >= kPatience) {
            return error;
        }
        Sleep(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

FileError OpenHandle(const std::string& path, const OpenMode& mode, HANDLE& out) {
    return Open(path, {mode}, out);
}

// Write access, and read access too where the file allows it: a file we may write but not
// read is still written (as on Linux, where write-only is the fallback). Both are tried in
// each round of the wait, so that a file we may only write waits no longer than another.
FileError OpenForWriting(const std::string& path, DWORD disposition, bool removable, HANDLE& out) {
    return Open(path,
                {{GENERIC_READ | GENERIC_WRITE, 0, disposition, removable},
                 {GENERIC_WRITE, 0, disposition, removable}},
                out);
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

}  // namespace windows_file
