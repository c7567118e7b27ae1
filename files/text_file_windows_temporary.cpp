// TEMPORARY, only until the Windows file layer is merged: a minimal Windows TextFile so that the
// Windows build links and its packaging and end-to-end run can be tested. Files are opened with
// the C runtime's _wsopen_s and _SH_DENYRW, which asks Windows for a share mode of 0: no other
// process can open a file while it is open here. Not meant to stay.
#include "files/text_file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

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

std::wstring Wide(const std::string& path) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}

std::size_t WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const int written = ::_write(fd, data + done, static_cast<unsigned>(size - done));
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

int OpenFd(const std::string& path, int flags) {
    int fd = -1;
    if (_wsopen_s(&fd, Wide(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYRW,
                  _S_IREAD | _S_IWRITE) != 0) {
        return -1;
    }
    return fd;
}

bool Synced(int result) {
    return result == 0;
}

}  // namespace

bool SyncFolderOf(const std::string&) {
    return true;
}

TextFile::~TextFile() {
    Close();
}

bool TextFile::CreateForWriting(const std::string& path) {
    Close();
    int fd = OpenFd(path, _O_RDWR | _O_CREAT | _O_TRUNC);
    if (fd < 0 && errno != ENOENT) {
        fd = OpenFd(path, _O_WRONLY | _O_TRUNC);
    }
    if (fd < 0) {
        return false;
    }
    Adopt(fd, false, path);
    return true;
}

CreateNewOutcome TextFile::CreateNew(const std::string& path) {
    Close();
    const int fd = OpenFd(path, _O_WRONLY | _O_CREAT | _O_EXCL);
    if (fd < 0) {
        return errno == EEXIST ? CreateNewOutcome::NameTaken : CreateNewOutcome::Failed;
    }
    Adopt(fd, false, path);
    return CreateNewOutcome::Created;
}

bool TextFile::OpenForReading(const std::string& path) {
    Close();
    const int fd = OpenFd(path, _O_RDONLY);
    if (fd < 0) {
        return false;
    }
    Adopt(fd, true, path);
    return true;
}

bool TextFile::CreateReplacement(const std::string& path) {
    Close();
    // The file now under the name is held while its replacement is written, so that another copy
    // that holds it makes this fail instead of being overwritten.
    int replaced = OpenFd(path, _O_RDWR);
    if (replaced < 0 && errno != ENOENT) {
        return false;
    }
    const int beside = OpenFd(path + ".new", _O_RDWR | _O_CREAT | _O_TRUNC);
    if (beside < 0) {
        if (replaced >= 0) {
            ::_close(replaced);
        }
        return false;
    }
    Adopt(beside, false, path + ".new");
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
    bool done = !writeFailed_ && Synced(::_commit(fd_));
    const std::string target = path_.substr(0, path_.size() - 4);  // without ".new"
    const std::string beside = path_;
    // Windows renames no file that is open: both are closed first.
    besideIt_ = false;
    Close();
    done = done && MoveFileExW(Wide(beside).c_str(), Wide(target).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!done) {
        _wunlink(Wide(beside).c_str());
    }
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
        if (done > 0 && ::_chsize_s(fd_, written_) == 0) {
            ::_lseeki64(fd_, written_, SEEK_SET);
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
    if (writeFailed_ || !Synced(::_commit(fd_))) {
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
    const int got = ::_read(fd_, buffer_.get(), static_cast<unsigned>(kBufferSize));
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
        ::_close(fd_);
        fd_ = -1;
        _wunlink(Wide(path_).c_str());
    }
    if (replacedFd_ >= 0) {
        ::_close(replacedFd_);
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
    if (fd_ >= 0) {
        ::_close(fd_);
    }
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
        const std::string path = path_;
        end_ = 0;  // nothing more is written to a file that is gone
        Close();
        _wunlink(Wide(path).c_str());
        return;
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
