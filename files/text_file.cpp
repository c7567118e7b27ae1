#include "files/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/windows_1252.h"

namespace {

constexpr std::size_t kBufferSize = 4096;
constexpr int kEndOfFile = -1;

std::string WithoutZeros(std::string_view text) {
    std::string out(text);
    std::erase(out, '\0');
    return out;
}

// Loops over short writes and EINTR. Returns how many bytes reached the file: fewer than size
// when a write failed (a full disk, an I/O error, a file-size limit).
std::size_t WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size - done);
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

void CloseKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Opens the file for writing if we may write it: read-write, else write-only.
int OpenExistingForWriting(const std::string& path) {
    const int fd = OpenFd(path, O_RDWR);
    return fd >= 0 || errno == ENOENT || errno == EINVAL ? fd : OpenFd(path, O_WRONLY);
}

// Few tries are enough: each retry means another copy has just finished a save of its own.
constexpr int kLockTries = 3;

// Opens and locks the file that is under the name now. -1 with errno ENOENT when there is none.
int LockCurrentFile(const std::string& path) {
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const int fd = OpenExistingForWriting(path);
        if (fd < 0) {
            return -1;
        }
        if (LockUnderItsName(fd, path)) {
            return fd;
        }
        const bool replaced = errno == ESTALE;
        CloseKeepingErrno(fd);
        if (!replaced) {
            return -1;
        }
    }
    return -1;
}

// The folder's new file is taken only once it is locked and still under its name, and emptied
// only then, so that another copy's half-written replacement is never emptied under its feet.
int TakeReplacementFile(const std::string& path) {
    const int fd = OpenFd(path, O_RDWR | O_CREAT | O_NOFOLLOW);
    if (fd < 0) {
        return -1;
    }
    if (!LockUnderItsName(fd, path)) {
        // It may be another copy's, in the middle of its save: it is not ours to remove.
        CloseKeepingErrno(fd);
        return -1;
    }
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        RemoveIfSameFile(fd, path);
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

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

// A settings file that is a symbolic link keeps its link: the file it points to is replaced.
std::string WithoutLinks(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

}  // namespace

bool SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = Synced(::fsync(fd));
    ::close(fd);
    return synced;
}

TextFile::~TextFile() {
    Close();
}

bool TextFile::CreateForWriting(const std::string& path) {
    Close();
    // No O_TRUNC: the file may belong to another holder, and it may be emptied only once the
    // lock is ours. Write-only is the fallback for a file we may write but not read.
    int fd = OpenFd(path, O_RDWR | O_CREAT);
    if (fd < 0 && errno != EINVAL) {
        fd = OpenFd(path, O_WRONLY);
    }
    if (fd < 0) {
        return false;
    }
    if (!LockExclusive(fd) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    Adopt(fd, false, path);
    return true;
}

CreateNewOutcome TextFile::CreateNew(const std::string& path) {
    Close();
    // O_EXCL makes "no such name yet" and "created" one step, so no earlier file is ever emptied.
    const int fd = OpenFd(path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        return errno == EEXIST ? CreateNewOutcome::NameTaken : CreateNewOutcome::Failed;
    }
    if (!LockExclusive(fd)) {
        // The file is ours and empty; a file we cannot take must not stay behind.
        RemoveIfSameFile(fd, path);
        ::close(fd);
        return CreateNewOutcome::Failed;
    }
    Adopt(fd, false, path);
    return CreateNewOutcome::Created;
}

bool TextFile::OpenForReading(const std::string& path) {
    Close();
    const int fd = OpenFd(path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    if (!LockExclusive(fd)) {
        CloseKeepingErrno(fd);
        return false;
    }
    Adopt(fd, true, path);
    return true;
}

bool TextFile::CreateReplacement(const std::string& givenPath) {
    Close();
    const std::string path = WithoutLinks(givenPath);
    const int replaced = LockCurrentFile(path);
    if (replaced < 0 && errno != ENOENT) {
        return false;
    }
    const std::string besidePath = path + ".new";
    const int beside = TakeReplacementFile(besidePath);
    if (beside < 0) {
        // A folder that allows no new file: the existing file, which we may write, is rewritten
        // in place, without emptying it first.
        const bool folderClosed = errno == EACCES || errno == EPERM;
        if (replaced < 0 || !folderClosed) {
            if (replaced >= 0) {
                ::close(replaced);
            }
            return false;
        }
        Adopt(replaced, false, path);
        replacing_ = true;
        return true;
    }
    struct stat info {};
    if (replaced >= 0 && ::fstat(replaced, &info) == 0) {
        ::fchmod(beside, info.st_mode & 07777);  // the new file keeps the old one's permissions
    }
    Adopt(beside, false, besidePath);
    replacedFd_ = replaced;
    replacing_ = true;
    besideIt_ = true;
    return true;
}

bool TextFile::CommitReplacement() {
    if (fd_ < 0 || !replacing_) {
        return false;
    }
    FlushBuffer();
    bool done = !writeFailed_;
    if (besideIt_) {
        const std::string target = path_.substr(0, path_.size() - 4);  // without ".new"
        done = done && Synced(::fsync(fd_)) && ::rename(path_.c_str(), target.c_str()) == 0;
        if (done) {
            besideIt_ = false;  // nothing is left beside it to remove
            done = SyncFolderOf(target);
        }
    } else {
        done = done && ::ftruncate(fd_, written_) == 0 && Synced(::fsync(fd_));
    }
    Close();
    return done;
}

void TextFile::Adopt(int fd, bool forReading, const std::string& path) {
    fd_ = fd;
    forReading_ = forReading;
    atEnd_ = false;
    writeFailed_ = false;
    readFailed_ = false;
    written_ = 0;
    path_ = path;
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize + 1);
    buffer_[0] = '\0';
    begin_ = 0;
    end_ = 0;
}

bool TextFile::WriteLine(std::string_view text, TextEncoding encoding) {
    if (fd_ < 0 || forReading_ || writeFailed_) {
        return false;
    }
    std::string bytes =
        encoding == TextEncoding::Ansi ? Utf8ToWindows1252(text) : WithoutZeros(text);
    if (writeThrough_) {
        bytes += "\r\n";
        const std::size_t done = WriteAll(fd_, bytes.data(), bytes.size());
        if (done == bytes.size()) {
            written_ += static_cast<off_t>(done);
            return true;
        }
        // A cut line would have the next line glued onto it once space is freed again.
        writeFailed_ = true;
        if (done > 0 && ::ftruncate(fd_, written_) == 0) {
            ::lseek(fd_, written_, SEEK_SET);
        }
        return false;
    }
    AddPiece(bytes.data(), bytes.size());
    AddPiece("\r\n", 2);
    return !writeFailed_;
}

bool TextFile::Sync() {
    if (fd_ < 0 || forReading_) {
        return false;
    }
    FlushBuffer();
    if (writeFailed_ || !Synced(::fdatasync(fd_))) {
        writeFailed_ = true;
        return false;
    }
    return true;
}

void TextFile::AddPiece(const char* data, std::size_t size) {
    if (end_ + size >= kBufferSize) {
        FlushBuffer();
    }
    if (size >= kBufferSize) {
        if (!writeFailed_) {
            const std::size_t done = WriteAll(fd_, data, size);
            written_ += static_cast<off_t>(done);
            writeFailed_ = done < size;
        }
        return;
    }
    std::memcpy(buffer_.get() + end_, data, size);
    end_ += size;
}

void TextFile::FlushBuffer() {
    if (end_ > 0 && !writeFailed_) {
        const std::size_t done = WriteAll(fd_, buffer_.get(), end_);
        written_ += static_cast<off_t>(done);
        writeFailed_ = done < end_;
    }
    end_ = 0;
}

std::string TextFile::ReadLine(TextEncoding encoding, std::size_t keepAtMost) {
    std::string line;
    if (fd_ < 0 || !forReading_ || atEnd_) {
        return line;
    }
    const int terminator = TakeLineBytes(line, keepAtMost);
    if (terminator == kEndOfFile) {
        atEnd_ = true;
    } else if (terminator == '\r') {
        ConsumeLfAfterCr();
    }
    return encoding == TextEncoding::Ansi ? Windows1252ToUtf8(line) : line;
}

// Appends the line's bytes, up to keepAtMost in all, and consumes its terminator. Returns the
// terminator, or kEndOfFile when the file (or a read error) ended the line.
int TextFile::TakeLineBytes(std::string& line, std::size_t keepAtMost) {
    for (;;) {
        if (begin_ == end_ && !Refill()) {
            return kEndOfFile;
        }
        const char* start = buffer_.get() + begin_;
        // strcspn stops at CR, LF or a zero byte, scanning fast; the zero sentinel at end_ bounds
        // it, and is told apart from a zero byte of the file by its position.
        const std::size_t run = std::strcspn(start, "\r\n");
        if (line.size() < keepAtMost) {
            line.append(start, std::min(run, keepAtMost - line.size()));
        }
        begin_ += run;
        if (begin_ < end_) {
            return static_cast<unsigned char>(buffer_[begin_++]);
        }
    }
}

// The LF of a CR LF pair may be the first byte of the next buffer load.
void TextFile::ConsumeLfAfterCr() {
    if (begin_ == end_ && !Refill()) {
        atEnd_ = true;
        return;
    }
    if (buffer_[begin_] == '\n') {
        ++begin_;
    }
}

bool TextFile::Refill() {
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.get(), kBufferSize);
    } while (got < 0 && errno == EINTR);
    readFailed_ = readFailed_ || got < 0;
    begin_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    buffer_[end_] = '\0';
    return end_ > 0;
}

// An unfinished replacement leaves the file it replaces as it was and removes its new file,
// while that is still locked, so that no other copy is using it.
void TextFile::DropReplacement() {
    if (besideIt_) {
        RemoveIfSameFile(fd_, path_);
    }
    if (replacedFd_ >= 0) {
        ::close(replacedFd_);
    }
    replacedFd_ = -1;
    replacing_ = false;
    besideIt_ = false;
}

void TextFile::Close() {
    if (fd_ < 0) {
        return;
    }
    if (!forReading_ && !replacing_) {
        FlushBuffer();
    }
    DropReplacement();
    // Closing the only descriptor of this open file description releases the flock.
    ::close(fd_);
    fd_ = -1;
    forReading_ = false;
    atEnd_ = false;
    path_.clear();
    buffer_.reset();
    begin_ = 0;
    end_ = 0;
}

void TextFile::CloseAndRemove() {
    if (fd_ >= 0 && !forReading_ && !replacing_) {
        RemoveIfSameFile(fd_, path_);
        end_ = 0;  // nothing more is written to a file that is gone
    }
    Close();
}

bool TextFile::IsOpen() const {
    return fd_ >= 0;
}

bool TextFile::ReadFailed() const {
    return readFailed_;
}

void TextFile::SetWriteThrough(bool on) {
    writeThrough_ = on;
    if (on && fd_ >= 0 && !forReading_) {
        FlushBuffer();
    }
}
