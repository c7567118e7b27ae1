#include "files/file_handle_windows.h"

#include <algorithm>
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

FileError FailureOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
            return FileError::NoSuchFile;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileError::Held;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FileError::NameTaken;
        case ERROR_ACCESS_DENIED:
            return FileError::NotAllowed;
        default:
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
// COM1) or a pipe in its place fails with NotRegularFile, as on Linux.
FileError Open(const std::string& path, std::initializer_list<OpenMode> modes, HANDLE& out) {
    out = INVALID_HANDLE_VALUE;
    const std::wstring wide = WidePath(path);
    if (wide.empty()) {
        return path.empty() ? FileError::NoSuchFile : FileError::Other;
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD error = Retried([&] { return TryOpen(wide, modes, handle); });
    if (error == kFolderInThePlace) {
        return FileError::NotRegularFile;
    }
    if (error != NO_ERROR) {
        return FailureOf(error);
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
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

FileError OpenHeldForWriting(const std::string& path, WriteOpen how, HANDLE& out) {
    switch (how) {
        case WriteOpen::New:
            // CREATE_NEW makes "no such name yet" and "created" one step, so no earlier file is
            // ever emptied.
            return Open(path, {{GENERIC_WRITE, 0, CREATE_NEW, true}}, out);
        case WriteOpen::Existing:
            // A file we may write but not read is still written, as on Linux. Both are tried in
            // each round of the wait, so that a file we may only write waits no longer than
            // another.
            return Open(path,
                        {{GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, false},
                         {GENERIC_WRITE, 0, OPEN_EXISTING, false}},
                        out);
        case WriteOpen::NewOrEmptied: {
            // OPEN_ALWAYS and not CREATE_ALWAYS: the open is the hold, and the file is emptied
            // only once it is ours; CREATE_ALWAYS would also refuse a hidden file.
            const FileError error =
                Open(path, {{GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS, true}}, out);
            if (error != FileError::None || SetLength(out, 0)) {
                return error;
            }
            const FileError failure = FailureOf(GetLastError());
            MarkForRemoval(out);
            CloseHandle(out);
            out = INVALID_HANDLE_VALUE;
            return failure;
        }
    }
    out = INVALID_HANDLE_VALUE;
    return FileError::Other;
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
