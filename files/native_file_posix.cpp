/*
 * Implements NativeFile on POSIX descriptors. The exclusive opens go through the posix_file
 * helpers, which turn away anything but a regular file without blocking and take a non-blocking
 * flock. That hold lasts until Close drops the descriptor. Reads and writes retry interruptions,
 * and the syncs count EINVAL or ENOSYS as success.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_descriptor_posix.h"
#include "files/native_file.h"

using posix_file::CloseKeepingErrno;
using posix_file::Descriptor;
using posix_file::ErrorOf;
using posix_file::LockExclusive;
using posix_file::OpenHeldForWriting;
using posix_file::OpenRegular;
using posix_file::RemoveIfSameFile;
using posix_file::Synced;

namespace {

// Names the folder to fsync: "." for a bare name and "/" for a file in the root. For example,
// "/a/b" gives "/a", and "/a" gives "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileError NativeFile::OpenForReading(const std::string& path) {
    Close();
    const int fd = OpenRegular(path, O_RDONLY);
    if (fd < 0) {
        return ErrorOf(errno);
    }
    // flock with LOCK_NB fails at once with EWOULDBLOCK when another copy holds the file, and
    // ErrorOf maps that to Held. CloseKeepingErrno keeps that errno intact past the close.
    if (!LockExclusive(fd)) {
        CloseKeepingErrno(fd);
        return ErrorOf(errno);
    }
    native_ = fd;
    return FileError::None;
}

FileError NativeFile::OpenSharedForReading(const std::string& path) {
    Close();
    const int fd = OpenRegular(path, O_RDONLY | O_NOCTTY);
    if (fd < 0) {
        return ErrorOf(errno);
    }
    native_ = fd;
    return FileError::None;
}

FileError NativeFile::CreateNew(const std::string& path) {
    Close();
    int fd;
    const FileError error = OpenHeldForWriting(path, WriteOpen::New, fd);
    native_ = fd;
    return error;
}

// Writing, reading, cutting and syncing change the file this object owns, though not the
// descriptor that names it: they are not const, whatever the compiler could allow.
// NOLINTBEGIN(readability-make-member-function-const)
std::size_t NativeFile::WriteAll(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(Descriptor(native_), data + done, size - done);
        // An interrupted write is retried. A failed or zero-byte write ends the loop, and done
        // says how far it got, such as 10 of 100 bytes after the disk filled.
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
        got = ::read(Descriptor(native_), data, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool NativeFile::Size(std::uint64_t& bytes) const {
    struct stat info {};
    // A negative st_size is reported as unanswerable rather than cast to a huge unsigned size.
    if (::fstat(Descriptor(native_), &info) != 0 || info.st_size < 0) {
        return false;
    }
    bytes = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool NativeFile::TruncateTo(std::uint64_t length) {
    // The lseek puts the write position at the cut, so the next WriteAll continues there instead
    // of leaving a hole after the old end.
    const auto at = static_cast<off_t>(length);
    return ::ftruncate(Descriptor(native_), at) == 0 &&
           ::lseek(Descriptor(native_), at, SEEK_SET) == at;
}

bool NativeFile::SyncData() {
    return Synced(::fdatasync(Descriptor(native_)));
}

bool NativeFile::SyncAll() {
    return Synced(::fsync(Descriptor(native_)));
}

// NOLINTEND(readability-make-member-function-const)

bool NativeFile::CloseAndRemoveIfNamedBy(const std::string& path) {
    // The descriptor's device and inode are compared with the name's before unlinking, so another
    // copy's file now under that name is left alone.
    const bool removed = IsOpen() && RemoveIfSameFile(Descriptor(native_), path);
    Close();
    return removed;
}

void NativeFile::Close() {
    if (native_ < 0) {
        return;
    }
    // Closing the only descriptor of this open file description releases the flock.
    ::close(Descriptor(native_));
    native_ = -1;
}

bool SyncFolderOf(const std::string& path) {
    // An fsync of the folder, opened with O_DIRECTORY, makes a rename in it survive a power cut. A
    // folder that cannot be opened counts as failure.
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Synced reads errno, so it runs before close, which could change errno.
    const bool synced = Synced(::fsync(fd));
    ::close(fd);
    return synced;
}
