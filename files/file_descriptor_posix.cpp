#include "files/file_descriptor_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace posix_file {

FileError ErrorOf(int error) {
    switch (error) {
        case 0:
            return FileError::None;
        case ENOENT:
        case ENOTDIR:
            return FileError::NoSuchFile;
        case EINVAL:  // OpenRegular's answer for anything but a regular file
        case EISDIR:  // a folder opened for writing
            return FileError::NotRegularFile;
        case EWOULDBLOCK:
            return FileError::Held;
        case EEXIST:
            return FileError::NameTaken;
        case EACCES:
        case EPERM:
            return FileError::NotAllowed;
        default:
            return FileError::Other;
    }
}

void CloseKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Never blocks in open(): a FIFO without a writer would otherwise hang the program here.
int OpenRegular(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return fd;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool SameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool RemoveIfSameFile(int fd, const std::string& path) {
    return SameFile(fd, path) && ::unlink(path.c_str()) == 0;
}

// The lock is taken on the file as opened; a file that was replaced by another copy's save in
// between is locked under no name at all, which is why the name is checked again afterwards.
bool LockExclusive(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

namespace {

// Few tries are enough: each retry means another copy has just finished a save of its own.
constexpr int kLockTries = 3;

int OpenForWriting(const std::string& path, WriteOpen how) {
    switch (how) {
        case WriteOpen::New:
            // O_EXCL makes "no such name yet" and "created" one step, so no earlier file is
            // ever emptied.
            return OpenRegular(path, O_WRONLY | O_CREAT | O_EXCL);
        case WriteOpen::Existing: {
            const int fd = OpenRegular(path, O_RDWR);
            return fd >= 0 || errno != EACCES ? fd : OpenRegular(path, O_WRONLY);
        }
        case WriteOpen::NewOrEmptied:
            // No O_TRUNC: the file may be another copy's, and it may be emptied only once the
            // lock is ours.
            return OpenRegular(path, O_RDWR | O_CREAT | O_NOFOLLOW);
    }
    errno = EINVAL;
    return -1;
}

// Closes fd after a failed step and says why the step failed. A step after the open never
// reports NameTaken: that would send the log on to its next name.
FileError FailedAfterOpen(int fd, const std::string& path, bool remove) {
    const int error = errno;
    if (remove) {
        RemoveIfSameFile(fd, path);
    }
    ::close(fd);
    const FileError why = ErrorOf(error);
    return why == FileError::NameTaken ? FileError::Other : why;
}

}  // namespace

FileError OpenHeldForWriting(const std::string& path, WriteOpen how, int& fd) {
    fd = -1;
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const int opened = OpenForWriting(path, how);
        if (opened < 0) {
            return ErrorOf(errno);
        }
        if (!LockExclusive(opened)) {
            return FailedAfterOpen(opened, path, how == WriteOpen::New);
        }
        if (!SameFile(opened, path)) {
            // Our file has lost its name to another copy's; there is nothing of ours to remove.
            ::close(opened);
            continue;
        }
        if (how == WriteOpen::NewOrEmptied && ::ftruncate(opened, 0) != 0) {
            return FailedAfterOpen(opened, path, true);
        }
        fd = opened;
        return FileError::None;
    }
    return FileError::Held;
}

// File systems that cannot sync a kind of file say so with EINVAL (or ENOSYS); there is nothing
// more to be done for it then, and it is no failure of the write.
bool Synced(int result) {
    return result == 0 || errno == EINVAL || errno == ENOSYS;
}

}  // namespace posix_file
