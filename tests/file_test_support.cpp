#include "file_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantrelo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) {
        return;
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

ScopedWorkingDirectory::ScopedWorkingDirectory() : previous_(fs::current_path().string()) {
    if (!folder_.path().empty()) {
        fs::current_path(folder_.path());
    }
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    fs::current_path(previous_);
}

void ScopedWorkingDirectory::CopyPictures() const {
    const fs::path assets = fs::path(path()) / "Assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(fs::path(VANTRELO_SOURCE_DIR) / "Assets")) {
        fs::copy_file(entry.path(), assets / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
}

HeldLock::HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

HeldLock::~HeldLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool CanLockNow(const std::string& path) {
    return HeldLock(path).locked();
}

std::string SettingsBytes(const std::string& original, const std::string& model) {
    return "Korvane Init File\r\nOriginal-Scale:\r\n" + original + "\r\nModel-Scale:\r\n" + model +
           "\r\n";
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path().empty() ? fs::path(".")
                                                                : fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::string& path) {
    return fs::exists(path);
}

std::vector<std::string> LogFilesHere(const std::string& folder) {
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".csv") {
            logs.push_back(entry.path().filename().string());
        }
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}
