#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "files/native_file.h"
#include "files/posix_descriptor.h"

using posix_file::CloseKeepingErrno;
using posix_file::Descriptor;
using posix_file::ErrorOf;
using posix_file::LockUnderItsName;
using posix_file::OpenRegular;
using posix_file::RemoveIfSameFile;

namespace {

// Opens the file for writing if we may write it: read-write, else write-only.
int OpenExistingForWriting(const std::string& path) {
    const int fd = OpenRegular(path, O_RDWR);
    return fd >= 0 || errno == ENOENT || errno == EINVAL ? fd : OpenRegular(path, O_WRONLY);
}

// Few tries are enough: each retry means another copy has just finished a save of its own.
constexpr int kLockTries = 3;

}  // namespace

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
    const int fd = OpenRegular(newPath, O_RDWR | O_CREAT | O_NOFOLLOW);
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
    if (from.IsOpen() && to.IsOpen() && ::fstat(Descriptor(from.native_), &info) == 0) {
        ::fchmod(Descriptor(to.native_), info.st_mode & 07777);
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
