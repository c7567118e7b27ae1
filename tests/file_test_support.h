#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fresh temporary folder, removed with everything in it when the object goes, so that no test
// sees another's files.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A fresh temporary folder that is the current directory for the lifetime of the object, since
// the program reads and writes its files relative to it.
class ScopedWorkingDirectory {
  public:
    ScopedWorkingDirectory();
    // The current directory is a new folder of this name (UTF-8) inside the temporary one: a
    // name with umlauts and a character outside every 8-bit code page shows that the program's
    // paths need no code page on any system.
    explicit ScopedWorkingDirectory(const std::string& subfolder);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    const std::string& path() const { return folder_.path(); }
    // Copies the program's twelve pictures into Assets/ here.
    void CopyPictures() const;

  private:
    // A path, not a string: on Windows a folder name outside the code page has no narrow form.
    std::filesystem::path previous_;
    TemporaryFolder folder_;
};

// Another holder of a file, as a second running copy of the program would be, held while the
// object lives: its own open file description with an exclusive flock on it, or on Windows a
// handle opened without sharing.
class HeldLock {
  public:
    explicit HeldLock(const std::string& path);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool locked() const { return locked_; }

  private:
    std::intptr_t fd_ = -1;  // the descriptor, or on Windows the handle
    bool locked_ = false;
};

// Whether a holder could lock the file now (no one else holds it).
bool CanLockNow(const std::string& path);

// Whether the system's 8-bit code page, in which TextEncoding::Ansi writes, is Windows-1252:
// always elsewhere, and on Windows where the system is set up for a Western language.
bool AnsiIsWindows1252();

// A folder name with umlauts, "ß" and an "Ω", which no Western code page holds.
inline constexpr const char* kUmlautFolder =
    "Modellbahn Ma\xC3\x9F"
    "st\xC3\xA4"
    "be \xCE\xA9";

// The settings file as the program writes it, with the two value lines as given.
std::string SettingsBytes(const std::string& original, const std::string& model);

// A log's first row as the program writes it when it starts the log.
std::string LogHeaderBytes();

// The bytes of a file, read and written past the program's file code, by the standard library
// (paths in UTF-8). ReadFileBytes gives "" for a file it cannot open, as a held one on Windows.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The size of a file as its folder entry gives it, which needs no access to its bytes: it is
// known while the program holds the file, on Windows too. UINT64_MAX when there is no file.
std::uint64_t SizeOnDisk(const std::string& path);

// The names of the calculation logs (*.csv) in the current directory, or in the folder given.
std::vector<std::string> LogFilesHere(const std::string& folder = ".");
