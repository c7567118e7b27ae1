#pragma once

#include <cstdint>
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
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    const std::string& path() const { return folder_.path(); }
    // Copies the program's twelve pictures into Assets/ here.
    void CopyPictures() const;

  private:
    std::string previous_;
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

// The settings file as the program writes it, with the two value lines as given.
std::string SettingsBytes(const std::string& original, const std::string& model);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The names of the calculation logs (*.csv) in the current directory, or in the folder given.
std::vector<std::string> LogFilesHere(const std::string& folder = ".");
