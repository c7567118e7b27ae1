#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_replacement.h"
#include "files/native_file.h"

// Ansi is the system's 8-bit code page (files/ansi_code_page.h).
enum class TextEncoding { Utf8, Ansi };

enum class CreateNewOutcome { Created, NameTaken, Failed };

// A file on disk written or read as text lines ended by CR LF. An open file is held exclusively,
// so a second running copy of the program can neither read nor write it meanwhile.
// Only regular files are opened, and without blocking: a FIFO, a device or a directory in a
// file's place fails the open at once instead of hanging the program.
class TextFile {
  public:
    TextFile() = default;
    ~TextFile();  // closes (writes out the buffer)
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Creates the file for writing only if no file of that name exists; closes an open file
    // first. NameTaken when the name exists (its bytes stay as they are), Failed for any other
    // failure; the TextFile is open only on Created.
    CreateNewOutcome CreateNew(const std::string& path);

    // Opens an existing file for reading; closes an open file first. FileError::None when open;
    // otherwise why not (NoSuchFile: there is no such file; Held: another holder has it).
    FileError OpenForReading(const std::string& path);

    // Starts a replacement of the file at path (see FileReplacement), so that the file is never
    // seen empty or cut: the lines go to "<path>.new", and CommitReplacement puts them in the
    // file's place in one step. False, with the file left alone, when another holder has it,
    // when it is no regular file, or when we may not write it. Closes an open file first.
    bool CreateReplacement(const std::string& path);

    // Makes the replacement's lines durable and puts them in the file's place, then closes.
    // False, with the earlier file untouched, when any write or step failed.
    bool CommitReplacement();

    // Writes the text in the encoding, then CR LF. Zero characters in the text are dropped,
    // because a zero byte would end the line for a reader. In Ansi, characters the code page
    // cannot represent (and malformed UTF-8 bytes) become '?'. Does nothing unless the file was
    // opened for writing. False when the line could not be written whole (and after any earlier
    // failure): with write-through on, the part of the line that reached the file is taken back,
    // so the file ends with its last whole line. Bytes written earlier stay intact.
    bool WriteLine(std::string_view text, TextEncoding encoding = TextEncoding::Utf8);

    // Hands what was written to the disk itself. False when that failed.
    bool Sync();

    // Whether a read failed (as against reaching the end of the file).
    bool ReadFailed() const;

    // Removes the file from its folder, if its name still names this file, and closes it.
    void CloseAndRemove();

    // Reads the next line: up to LF, CR, CR LF, a zero byte or the end of the file, without the
    // terminator. Ansi decodes the code page to UTF-8; Utf8 returns the raw bytes. The whole line
    // is consumed, but only its first keepAtMost raw bytes are kept. At the end of the file, after
    // a read error, or on a file not opened for reading: empty text, on every further call.
    std::string ReadLine(TextEncoding encoding, std::size_t keepAtMost = std::string::npos);

    // Writes out the buffer and closes the file, which releases the lock. No-op when closed.
    void Close();

    // Whether the TextFile holds an open file.
    bool IsOpen() const;

    // On: every later WriteLine hands its line to the system in one write, so a crash loses
    // no row. Turning it on writes out what the buffer holds. Stays in force across opens.
    void SetWriteThrough(bool on);

  private:
    void Adopt(bool forReading, const std::string& path);
    void AddPiece(const char* data, std::size_t size);
    void FlushBuffer();
    bool Refill();
    int TakeLineBytes(std::string& line, std::size_t keepAtMost);
    void ConsumeLfAfterCr();

    NativeFile file_;
    bool forReading_ = false;
    bool writeThrough_ = false;
    bool atEnd_ = false;
    bool writeFailed_ = false;
    bool readFailed_ = false;
    std::uint64_t written_ = 0;  // writing: bytes handed to the file since it was opened empty
    std::string path_;
    FileReplacement replacement_;  // active while the lines replace a file
    // One extra byte past the 4096 holds a zero sentinel, so the reader's scan needs no bound.
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;  // reading: next unread byte
    std::size_t end_ = 0;    // reading: end of valid bytes; writing: bytes gathered
};
