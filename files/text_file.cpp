#include "files/text_file.h"

#include <algorithm>
#include <cstring>

#include "files/ansi_code_page.h"

namespace {

constexpr std::size_t kBufferSize = 4096;
constexpr int kEndOfFile = -1;

std::string WithoutZeros(std::string_view text) {
    std::string out(text);
    std::erase(out, '\0');
    return out;
}

}  // namespace

TextFile::~TextFile() {
    Close();
}

CreateNewOutcome TextFile::CreateNew(const std::string& path) {
    Close();
    switch (file_.CreateNew(path)) {
        case FileError::None:
            Adopt(false, path);
            return CreateNewOutcome::Created;
        case FileError::NameTaken:
            return CreateNewOutcome::NameTaken;
        default:
            return CreateNewOutcome::Failed;
    }
}

FileError TextFile::OpenForReading(const std::string& path) {
    Close();
    const FileError error = file_.OpenForReading(path);
    if (error == FileError::None) {
        Adopt(true, path);
    }
    return error;
}

bool TextFile::CreateReplacement(const std::string& path) {
    Close();
    if (!replacement_.Begin(path, file_)) {
        return false;
    }
    Adopt(false, path);
    return true;
}

bool TextFile::CommitReplacement() {
    if (!file_.IsOpen() || !replacement_.IsActive()) {
        return false;
    }
    FlushBuffer();
    const bool done = !writeFailed_ && replacement_.Commit(file_, written_);
    Close();
    return done;
}

void TextFile::Adopt(bool forReading, const std::string& path) {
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
    if (!file_.IsOpen() || forReading_ || writeFailed_) {
        return false;
    }
    std::string bytes = encoding == TextEncoding::Ansi ? Utf8ToAnsi(text) : WithoutZeros(text);
    if (writeThrough_) {
        bytes += "\r\n";
        const std::size_t done = file_.WriteAll(bytes.data(), bytes.size());
        if (done == bytes.size()) {
            written_ += done;
            return true;
        }
        // A cut line would have the next line glued onto it once space is freed again.
        writeFailed_ = true;
        if (done > 0) {
            file_.TruncateTo(written_);
        }
        return false;
    }
    AddPiece(bytes.data(), bytes.size());
    AddPiece("\r\n", 2);
    return !writeFailed_;
}

bool TextFile::Sync() {
    if (!file_.IsOpen() || forReading_) {
        return false;
    }
    FlushBuffer();
    if (writeFailed_ || !file_.SyncData()) {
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
            const std::size_t done = file_.WriteAll(data, size);
            written_ += done;
            writeFailed_ = done < size;
        }
        return;
    }
    std::memcpy(buffer_.get() + end_, data, size);
    end_ += size;
}

void TextFile::FlushBuffer() {
    if (end_ > 0 && !writeFailed_) {
        const std::size_t done = file_.WriteAll(buffer_.get(), end_);
        written_ += done;
        writeFailed_ = done < end_;
    }
    end_ = 0;
}

std::string TextFile::ReadLine(TextEncoding encoding, std::size_t keepAtMost) {
    std::string line;
    if (!file_.IsOpen() || !forReading_ || atEnd_) {
        return line;
    }
    const int terminator = TakeLineBytes(line, keepAtMost);
    if (terminator == kEndOfFile) {
        atEnd_ = true;
    } else if (terminator == '\r') {
        ConsumeLfAfterCr();
    }
    return encoding == TextEncoding::Ansi ? AnsiToUtf8(line) : line;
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
    const std::ptrdiff_t got = file_.Read(buffer_.get(), kBufferSize);
    readFailed_ = readFailed_ || got < 0;
    begin_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    buffer_[end_] = '\0';
    return end_ > 0;
}

void TextFile::Close() {
    if (replacement_.IsActive()) {
        // An unfinished replacement leaves the file it replaces as it was.
        replacement_.Abandon(file_);
    } else if (file_.IsOpen() && !forReading_) {
        FlushBuffer();
    }
    file_.Close();
    forReading_ = false;
    atEnd_ = false;
    path_.clear();
    buffer_.reset();
    begin_ = 0;
    end_ = 0;
}

void TextFile::CloseAndRemove() {
    if (file_.IsOpen() && !forReading_ && !replacement_.IsActive()) {
        file_.CloseAndRemoveIfNamedBy(path_);
        end_ = 0;  // nothing more is written to a file that is gone
    }
    Close();
}

bool TextFile::IsOpen() const {
    return file_.IsOpen();
}

bool TextFile::ReadFailed() const {
    return readFailed_;
}

void TextFile::SetWriteThrough(bool on) {
    writeThrough_ = on;
    if (on && file_.IsOpen() && !forReading_) {
        FlushBuffer();
    }
}
