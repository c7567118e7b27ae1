#pragma once

#include <string>
#include <vector>

// A fresh temporary folder that is the current directory for the lifetime of the object, since
// the program reads and writes its files relative to it.
class ScopedWorkingDirectory {
  public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Copies the program's twelve pictures into Assets/ here.
    void CopyPictures() const;

  private:
    std::string previous_;
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The names of the calculation logs (*.csv) in the current directory.
std::vector<std::string> LogFilesHere();
