#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "files/native_file.h"

namespace {

int Fd(std::intptr_t native) {
    return static_cast<int>(native);
}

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

// Never blocks in open(): a FIFO without a writer would otherwise hang the program here. Only a
// regular file is kept; anything else fails with EINVAL.
int OpenFd(const std::string& path, int flags) {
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

// Opens the file for writing if we may write it: read-write, else write-only.
int OpenExistingForWriting(const std::string& path) {
    const int fd = OpenFd(path, O_RDWR);
    return fd >= 0 || errno == ENOENT || errno == EINVAL ? fd : OpenFd(path, O_WRONLY);
}

// Few tries are enough: each retry means another copy has just finished a save of its own.
constexpr int kLockTries = 3;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// File systems that cannot sync a kind of file say so with EINVAL (or ENOSYS); there is nothing
// more to be done for it then, and it is no failure of the write.
bool Synced(int result) {
    return result == 0 || errno == EINVAL || errno == ENOSYS;
}

}  // namespace

NativeFile::~NativeFile() {
    Close();
}

NativeFile::NativeFile(NativeFile&& other) noexcept : native_(other.native_) {
    other.native_ = -1;
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        Close();
        native_ = other.native_;
        other.native_ = -1;
    }
    return *this;
}

FileError NativeFile::OpenForReading(const std::string& path) {
    Close();
    const int fd = OpenFd(path, O_RDONLY);
    if (fd < 0) {
        return ErrorOf(errno);
    }
    if (!LockExclusive(fd)) {
        CloseKeepingErrno(fd);
        return ErrorOf(errno);
    }
    native_ = fd;
    return FileError::None;
}

FileError NativeFile::OpenSharedForReading(const std::string& path) {
    Close();
    const int fd = OpenFd(path, O_RDONLY | O_NOCTTY);
    if (fd < 0) {
        return ErrorOf(errno);
    }
    native_ = fd;
    return FileError::None;
}

FileError NativeFile::CreateOrEmpty(const std::string& path) {
    Close();
    // No O_TRUNC: the file may belong to another holder, and it may be emptied only once the
    // lock is ours. Write-only is the fallback for a file we may write but not read.
    int fd = OpenFd(path, O_RDWR | O_CREAT);
    if (fd < 0 && errno != EINVAL) {
        fd = OpenFd(path, O_WRONLY);
    }
    if (fd < 0) {
        return ErrorOf(errno);
    }
    if (!LockExclusive(fd) || ::ftruncate(fd, 0) != 0) {
        CloseKeepingErrno(fd);
        return ErrorOf(errno);
    }
    native_ = fd;
    return FileError::None;
}

FileError NativeFile::CreateNew(const std::string& path) {
    Close();
    // O_EXCL makes "no such name yet" and "created" one step, so no earlier file is ever emptied.
    const int fd = OpenFd(path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        return ErrorOf(errno);
    }
    if (!LockExclusive(fd)) {
        // The file is ours and empty; a file we cannot take must not stay behind.
        const int error = errno;
        RemoveIfSameFile(fd, path);
        ::close(fd);
        errno = error;
        return ErrorOf(error) == FileError::NameTaken ? FileError::Other : ErrorOf(error);
    }
    native_ = fd;
    return FileError::None;
}

std::size_t NativeFile::WriteAll(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(Fd(native_), data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

std::ptrdiff_t NativeFile::Read(char* data, std::size_t size) {
    ssize_t got;
    do {
        got = ::read(Fd(native_), data, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool NativeFile::Size(std::uint64_t& bytes) const {
    struct stat info {};
    if (::fstat(Fd(native_), &info) != 0 || info.st_size < 0) {
        return false;
    }
    bytes = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool NativeFile::TruncateTo(std::uint64_t length) {
    const auto at = static_cast<off_t>(length);
    return ::ftruncate(Fd(native_), at) == 0 && ::lseek(Fd(native_), at, SEEK_SET) == at;
}

bool NativeFile::SyncData() {
    return Synced(::fdatasync(Fd(native_)));
}

bool NativeFile::SyncAll() {
    return Synced(::fsync(Fd(native_)));
}

bool NativeFile::CloseAndRemoveIfNamedBy(const std::string& path) {
    const bool removed = IsOpen() && RemoveIfSameFile(Fd(native_), path);
    Close();
    return removed;
}

void NativeFile::Close() {
    if (native_ < 0) {
        return;
    }
    // Closing the only descriptor of this open file description releases the flock.
    CloseKeepingErrno(Fd(native_));
    native_ = -1;
}

bool NativeFile::IsOpen() const {
    return native_ >= 0;
}

bool SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = Synced(::fsync(fd));
    ::close(fd);
    return synced;
}

std::string ReplacementSteps::ResolvedPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

FileError ReplacementSteps::HoldCurrent(const std::string& path, NativeFile& file) {
    file.Close();
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const int fd = OpenExistingForWriting(path);
        if (fd < 0) {
            return ErrorOf(errno);
        }
        if (LockUnderItsName(fd, path)) {
            file.native_ = fd;
            return FileError::None;
        }
        const bool replaced = errno == ESTALE;
        CloseKeepingErrno(fd);
        if (!replaced) {
            return ErrorOf(errno);
        }
    }
    return FileError::Held;
}

FileError ReplacementSteps::TakeNew(const std::string& newPath, NativeFile& file) {
    file.Close();
    const int fd = OpenFd(newPath, O_RDWR | O_CREAT | O_NOFOLLOW);
    if (fd < 0) {
        return ErrorOf(errno);
    }
    if (!LockUnderItsName(fd, newPath)) {
        // It may be another copy's, in the middle of its save: it is not ours to remove.
        CloseKeepingErrno(fd);
        return ErrorOf(errno);
    }
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        RemoveIfSameFile(fd, newPath);
        ::close(fd);
        errno = error;
        return ErrorOf(error);
    }
    file.native_ = fd;
    return FileError::None;
}

void ReplacementSteps::CopyPermissions(const NativeFile& from, NativeFile& to) {
    struct stat info {};
    if (from.IsOpen() && to.IsOpen() && ::fstat(Fd(from.native_), &info) == 0) {
        ::fchmod(Fd(to.native_), info.st_mode & 07777);
    }
}

bool ReplacementSteps::MoveOver(NativeFile& newFile, const std::string& newPath,
                                NativeFile& current, const std::string& targetPath) {
    // Both files stay locked through the rename, so that no other copy takes either meanwhile.
    const bool moved = ::rename(newPath.c_str(), targetPath.c_str()) == 0;
    if (!moved) {
        newFile.CloseAndRemoveIfNamedBy(newPath);
        current.Close();
        return false;
    }
    const bool durable = SyncFolderOf(targetPath);
    newFile.Close();
    current.Close();
    return durable;
}
