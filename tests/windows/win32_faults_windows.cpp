/*
 * Replaces six Win32 file calls with wrappers that the linker installs as their import pointers.
 * Each wrapper consults the shared global win32Faults and either fails the call with a planted
 * error or passes it to the real function through its __real_ pointer. Every failure goes through
 * Refused, which calls afterRefusal first when the error is a sharing, lock or access refusal,
 * whether planted or the system's own. Renames by MoveFileExW and by SetFileInformationByHandle
 * are counted alike, and both call beforeRename first.
 */
#include "win32_faults_windows.h"

Win32Faults win32Faults;

namespace {

bool IsRefusal(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// The failure as the system reports it: the error in GetLastError, the hook told of a refusal.
BOOL Refused(DWORD error) {
    if (IsRefusal(error) && win32Faults.afterRefusal) {
        win32Faults.afterRefusal(error);
    }
    // The error is set after the hook has run, so nothing the hook calls can overwrite the error
    // the caller reads.
    SetLastError(error);
    return FALSE;
}

bool IsRename(FILE_INFO_BY_HANDLE_CLASS kind) {
    // FileRenameInfoEx, which mingw-w64's header leaves out for Windows 10.
    return kind == FileRenameInfo || kind == static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
}

}  // namespace

// The linker's --wrap gives these their names.
// NOLINTBEGIN(clang-diagnostic-reserved-identifier)
extern "C" {
extern decltype(&CreateFileW) __real___imp_CreateFileW;
extern decltype(&ReadFile) __real___imp_ReadFile;
extern decltype(&WriteFile) __real___imp_WriteFile;
extern decltype(&FlushFileBuffers) __real___imp_FlushFileBuffers;
extern decltype(&MoveFileExW) __real___imp_MoveFileExW;
extern decltype(&SetFileInformationByHandle) __real___imp_SetFileInformationByHandle;
}
// NOLINTEND(clang-diagnostic-reserved-identifier)

namespace {

HANDLE WINAPI FaultyCreateFileW(LPCWSTR name, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE model) {
    // Counts down: with deleteAccessFailures = 2, the first two opens asking for DELETE fail
    // without reaching the system, and the third goes through.
    if ((access & DELETE) != 0 && win32Faults.deleteAccessFailures > 0) {
        --win32Faults.deleteAccessFailures;
        Refused(win32Faults.deleteAccessError);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle =
        __real___imp_CreateFileW(name, access, share, security, disposition, flags, model);
    if (handle == INVALID_HANDLE_VALUE) {
        // The system's own error is routed through Refused so the hook hears of real refusals too;
        // the same error is set again afterwards.
        Refused(GetLastError());
        return handle;
    }
    // Only opens that succeeded are recorded.
    win32Faults.lastGrantedAccess = access;
    return handle;
}

BOOL WINAPI FaultyReadFile(HANDLE file, LPVOID data, DWORD size, LPDWORD got,
                           LPOVERLAPPED overlapped) {
    if (win32Faults.readError != 0) {
        if (got != nullptr) {
            *got = 0;
        }
        return Refused(win32Faults.readError);
    }
    return __real___imp_ReadFile(file, data, size, got, overlapped);
}

BOOL WINAPI FaultyWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                            LPOVERLAPPED overlapped) {
    if (win32Faults.writeErrorAfterHalf != 0) {
        // Writes size / 2 bytes for real, for example 5 of 11, so written reports them before the
        // failure; if the real write itself fails, that result is returned as it is.
        if (__real___imp_WriteFile(file, data, size / 2, written, overlapped) == 0) {
            return FALSE;
        }
        return Refused(win32Faults.writeErrorAfterHalf);
    }
    return __real___imp_WriteFile(file, data, size, written, overlapped);
}

BOOL WINAPI FaultyFlushFileBuffers(HANDLE file) {
    // The post-decrement lets flushesBeforeError calls through. With 2, the calls see 2 and then 1
    // and pass, the third sees 0 and fails, and every later call fails too because the count keeps
    // falling.
    if (win32Faults.flushError != 0 && win32Faults.flushesBeforeError-- <= 0) {
        return Refused(win32Faults.flushError);
    }
    return __real___imp_FlushFileBuffers(file);
}

BOOL WINAPI FaultyMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    ++win32Faults.renames;
    if (win32Faults.beforeRename) {
        win32Faults.beforeRename();
    }
    // Only a move asked to write through fails here; one without that flag reaches the system.
    if (win32Faults.writeThroughError != 0 && (flags & MOVEFILE_WRITE_THROUGH) != 0) {
        return Refused(win32Faults.writeThroughError);
    }
    if (__real___imp_MoveFileExW(from, to, flags) == 0) {
        return Refused(GetLastError());
    }
    return TRUE;
}

BOOL WINAPI FaultySetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind,
                                             LPVOID info, DWORD size) {
    // Information classes other than a rename go straight to the system, uncounted.
    if (!IsRename(kind)) {
        return __real___imp_SetFileInformationByHandle(file, kind, info, size);
    }
    ++win32Faults.renames;
    if (win32Faults.beforeRename) {
        win32Faults.beforeRename();
    }
    if (win32Faults.renameThroughHandleError != 0) {
        return Refused(win32Faults.renameThroughHandleError);
    }
    if (__real___imp_SetFileInformationByHandle(file, kind, info, size) == 0) {
        return Refused(GetLastError());
    }
    return TRUE;
}

}  // namespace

// The import pointers the linker hands the program's calls to instead of Windows' own.
// NOLINTBEGIN(clang-diagnostic-reserved-identifier)
extern "C" {
decltype(&CreateFileW) __wrap___imp_CreateFileW = FaultyCreateFileW;
decltype(&ReadFile) __wrap___imp_ReadFile = FaultyReadFile;
decltype(&WriteFile) __wrap___imp_WriteFile = FaultyWriteFile;
decltype(&FlushFileBuffers) __wrap___imp_FlushFileBuffers = FaultyFlushFileBuffers;
decltype(&MoveFileExW) __wrap___imp_MoveFileExW = FaultyMoveFileExW;
decltype(&SetFileInformationByHandle) __wrap___imp_SetFileInformationByHandle =
    FaultySetFileInformationByHandle;
}
// NOLINTEND(clang-diagnostic-reserved-identifier)
