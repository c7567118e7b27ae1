#pragma once

// Faults planted in the Win32 calls of the file code, for the failures Wine never produces. An
// executable linked with this library has the import pointers of CreateFileW, ReadFile,
// WriteFile, FlushFileBuffers, MoveFileExW and SetFileInformationByHandle wrapped at link time
// (-Wl,--wrap=__imp_<name>: mingw calls every Win32 function through such a pointer), so the
// file code calls Windows as the program does, and each call goes to the system unchanged until
// a test plants a fault or watches it.
#include <windows.h>

#include <functional>

struct Win32Faults {
    // FlushFileBuffers fails with this error (0: every call goes through), after the first
    // flushesBeforeError calls went through.
    DWORD flushError = 0;
    int flushesBeforeError = 0;
    // ReadFile fails with this error, having read nothing.
    DWORD readError = 0;
    // WriteFile writes half of what it is given, then fails with this error.
    DWORD writeErrorAfterHalf = 0;
    // A rename through SetFileInformationByHandle fails with this error.
    DWORD renameThroughHandleError = 0;
    // The disk refuses to write a move out: MoveFileExW asked to write through fails with this
    // error and moves nothing; asked without, it moves and nobody hears of the refusal.
    DWORD writeThroughError = 0;
    // A CreateFileW that asks for DELETE access fails with this error, so many times in all.
    DWORD deleteAccessError = 0;
    int deleteAccessFailures = 0;

    // Called before each rename through a handle and each MoveFileExW.
    std::function<void()> beforeRename;
    // Called when an open or a rename was refused by the system itself with a sharing or lock
    // violation or access denied, before the refusal is returned.
    std::function<void(DWORD error)> afterRefusal;

    // What the calls saw: the access of the last open that succeeded, and the renames.
    DWORD lastGrantedAccess = 0;
    int renames = 0;
};

// The faults in force; a test plants them and puts back Win32Faults{} at its end.
extern Win32Faults win32Faults;
