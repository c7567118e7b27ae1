#include "files/posix_descriptor.h"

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
        case EINVAL:
            return FileError::NotRegularFile;
        case EWOULDBLOCK:
        case ESTALE:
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

bool LockUnderItsName(int fd, const std::string& path) {
    if (!LockExclusive(fd)) {
        return false;
    }
    if (!SameFile(fd, path)) {
        errno = ESTALE;
        return false;
    }
    return true;
}

// File systems that cannot sync a kind of file say so with EINVAL (or ENOSYS); there is nothing
// more to be done for it then, and it is no failure of the write.
bool Synced(int result) {
    return result == 0 || errno == EINVAL || errno == ENOSYS;
}

}  // namespace posix_file
