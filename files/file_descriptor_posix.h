#pragma once
// The POSIX descriptor calls that the file layer's POSIX side shares: open without blocking,
// the one open for writing, lock, compare with a name, sync. Used only by native_file_posix.cpp and
// replacement_steps_posix.cpp.

#include <cstdint>
#include <string>

#include "files/native_file.h"

namespace posix_file {

// The descriptor that a NativeFile keeps in its platform-neutral handle.
inline int Descriptor(std::intptr_t native) {
    return static_cast<int>(native);
}

// The portable reason for an errno value.
FileError ErrorOf(int error);

// Closes fd, leaving errno as it was, so that the caller can still tell why a step failed.
void CloseKeepingErrno(int fd);

// Opens path with flags (plus O_CLOEXEC and O_NONBLOCK, mode 0666 for a new file), retrying
// EINTR. Only a regular file is kept: anything else is closed again and gives -1 with EINVAL.
int OpenRegular(const std::string& path, int flags);

// Whether path names the file open as fd (same device and inode; a link is not followed).
bool SameFile(int fd, const std::string& path);

// Unlinks path if it names the file open as fd. True when removed.
bool RemoveIfSameFile(int fd, const std::string& path);

// Takes the exclusive flock without waiting. False (EWOULDBLOCK) when another holder has it.
bool LockExclusive(int fd);

// Opens path for writing as `how` says and holds it under its name: once the lock is ours, the
// name must still name the file, or another copy has renamed its own file over it in between,
// and the open is tried again (a few times; then Held). A file that this call created, or holds
// but could not empty, is removed again; a file it could not lock may be another copy's and
// stays. On None, fd is the open descriptor; else -1.
FileError OpenHeldForWriting(const std::string& path, WriteOpen how, int& fd);

// Whether a sync call's result counts as synced.
bool Synced(int result);

}  // namespace posix_file
