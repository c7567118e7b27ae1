#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Why opening or taking a file failed, the same on every system: the layers above decide by it
// alone (the settings tell "no file yet" from "cannot be read" by NoSuchFile).
enum class FileError {
    None,
    NoSuchFile,      // no file of that name, or a folder on its path is missing
    NotRegularFile,  // a folder, FIFO, device or other non-file has the name
    Held,            // another holder (another running copy) has the file open
    NameTaken,       // "create only if free" found the name taken
    NotAllowed,      // no right to open the file or to make a new name in its folder
    Other,           // any other failure (a full disk, an I/O error, too many open files, ...)
};

// How the platform's one open for writing treats the name; each open that the program writes
// through is one of these.
enum class WriteOpen {
    New,           // a new file, only if the name is free (the log); write-only
    Existing,      // the file now under the name, as it is (the file a replacement replaces);
                   // read-write, else write-only when we may only write it
    NewOrEmptied,  // a new file, or the one under the name emptied once it is held (the new
                   // file beside a file being replaced); read-write
};

// One open file on disk, owned: a descriptor on POSIX, a HANDLE on Windows. Closed on
// destruction. Every open below keeps only a regular file, never blocks on a FIFO or device,
// and - except OpenSharedForReading - holds the file exclusively: while it is open, another
// running copy can neither read nor write it, and an open of a file another copy holds fails
// with FileError::Held. Holding is released by Close.
class NativeFile {
  public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // Opens an existing regular file for reading, held exclusively. Closes an open file first.
    // Open only on FileError::None.
    FileError OpenForReading(const std::string& path);

    // Opens an existing regular file for reading without holding it (another copy may read it
    // meanwhile). For the program's own pictures, which are only ever read.
    FileError OpenSharedForReading(const std::string& path);

    // Creates the file for writing only if the name is free, held exclusively: NameTaken (the
    // existing file untouched) when it is not. A file created but not then held is removed again.
    FileError CreateNew(const std::string& path);

    // Writes all bytes at the current position, looping over short writes and interruptions.
    // Returns how many reached the file: fewer than size when a write failed (a full disk, an
    // I/O error, a size limit).
    std::size_t WriteAll(const char* data, std::size_t size);

    // Reads up to size bytes, retrying interruptions. Returns the number read, 0 at the end of
    // the file, -1 on a read error.
    std::ptrdiff_t Read(char* data, std::size_t size);

    // The file's size in bytes, or false when it cannot be asked.
    bool Size(std::uint64_t& bytes) const;

    // Cuts the file to length bytes and puts the write position there (to take back half a
    // line). False when that failed.
    bool TruncateTo(std::uint64_t length);

    // Hands the file's data to the disk itself (POSIX fdatasync; Windows FlushFileBuffers).
    // A file system that cannot sync this kind of file counts as success.
    bool SyncData();

    // Hands the file's data and its metadata to the disk (POSIX fsync), before it is renamed
    // into another file's place. Same success rule as SyncData.
    bool SyncAll();

    // Removes the file from its folder if path still names this open file (another copy may
    // have put its own file under the name meanwhile), then closes it either way. True when
    // removed.
    bool CloseAndRemoveIfNamedBy(const std::string& path);

    // Closes the file and releases its hold. No-op when closed.
    void Close();

    bool IsOpen() const;

  private:
    friend class ReplacementSteps;
    // The descriptor (POSIX) or the HANDLE (Windows, cast); -1 when closed, which is also
    // Windows' INVALID_HANDLE_VALUE.
    std::intptr_t native_ = -1;
};

// Hands the folder entry of path (its folder) to the disk, so that a new name survives a power
// cut. False when that failed. Windows: nothing to do (true); its rename is flushed itself.
bool SyncFolderOf(const std::string& path);

// The platform steps of replacing a file with a new one beside it. The policy (which step after
// which, the fallback to rewriting in place) lives in FileReplacement.
class ReplacementSteps {
  public:
    // Follows symbolic links, so that a linked file keeps its link and the file it points to
    // is replaced. Windows: the path as given.
    static std::string ResolvedPath(const std::string& path);

    // Opens the file now under path for writing (read-write, else write-only), held
    // exclusively, and makes sure it is still the file under that name once held (another copy
    // may have renamed its own replacement over it meanwhile; then it retries a few times).
    // NoSuchFile when there is no file of that name. The file is not changed.
    static FileError HoldCurrent(const std::string& path, NativeFile& file);

    // Opens or creates the file at newPath ("<path>.new") read-write, held exclusively and still
    // under its name, and only then empties it, so that another copy's half-written new file is
    // never emptied under its feet. NotAllowed when the folder allows no new file (the caller
    // then rewrites the file in place); Held when another copy holds it.
    static FileError TakeNew(const std::string& newPath, NativeFile& file);

    // Gives the new file the permissions of the file it will replace (POSIX: its mode bits;
    // Windows: nothing to do).
    static void CopyPermissions(const NativeFile& from, NativeFile& to);

    // Puts the new file in the target's place in one step and makes the name durable. The new
    // file has been synced (SyncAll) by the caller; `current` is the held target, or closed when
    // there was none. POSIX keeps both held through rename() and syncs the folder; Windows must
    // let the target go first, renames the new file through its handle (waiting out another
    // program's brief open of the target) and flushes it after. Both files are closed on return.
    // On a failed rename the target is untouched and the new file is removed if newPath still
    // names it. False when the rename or the sync after it failed (after a failed sync the new
    // content is in place but perhaps not durable).
    static bool MoveOver(NativeFile& newFile, const std::string& newPath, NativeFile& current,
                         const std::string& targetPath);
};
