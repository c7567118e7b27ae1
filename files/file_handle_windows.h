#pragma once
// The Win32 handle calls that the file layer's Windows side shares: UTF-8 paths as UTF-16, the
// open that keeps only a file on a disk and waits out another program's brief hold, the one open
// for writing, Windows' errors as FileError, and the few handle operations. Used only by
// native_file_windows.cpp and replacement_steps_windows.cpp.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "files/native_file.h"

namespace windows_file {

// The HANDLE that a NativeFile keeps in its platform-neutral handle, and back.
// The integer came from a HANDLE, so the cast gives that HANDLE back unchanged.
inline HANDLE AsHandle(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);  // NOLINT(performance-no-int-to-ptr)
}

inline std::intptr_t AsNative(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// The path as UTF-16; empty when the path is empty or no UTF-8.
std::wstring WidePath(const std::string& path);

// The portable reason for a Windows error.
FileError FailureOf(DWORD error);

// How an open treats the name: what CreateFileW calls its creation disposition, and whether
// the file may be removed through the handle later (a file the program made or empties).
struct OpenMode {
    DWORD access;
    DWORD share;
    DWORD disposition;
    bool removable;
};

// Whether the error is one that another program's brief open of the file causes: a sharing or
// lock violation, or access denied.
bool IsMomentary(DWORD error);

// Runs attempt (NO_ERROR or the system's error) again after short waits while it fails with a
// momentary error, for about a second in all, and returns its last outcome.
DWORD Retried(const std::function<DWORD()>& attempt);

// Opens path as mode says, keeping only a file on a disk; out is INVALID_HANDLE_VALUE on failure.
// A momentary failure is waited out (Retried): Held or NotAllowed only once it has lasted.
FileError OpenHandle(const std::string& path, const OpenMode& mode, HANDLE& out);

// Opens path for writing as `how` says, without sharing, which holds it from the open on: no
// other copy can rename its own file over the name meanwhile; with read access too where the
// file allows it, and waited out as OpenHandle is. A file that cannot be emptied is removed again.
FileError OpenHeldForWriting(const std::string& path, WriteOpen how, HANDLE& out);

// Cuts or extends the file to length bytes and puts the file pointer there.
bool SetLength(HANDLE handle, std::uint64_t length);

// FlushFileBuffers, where a file system that cannot flush counts as success.
bool Flushed(HANDLE handle);

// Marks the open file for removal when its handle is closed. False when the handle may not.
bool MarkForRemoval(HANDLE handle);

}  // namespace windows_file
