#include "file_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

#ifdef _WIN32
#include <direct.h>

#include <cstring>
// The C runtime has no mkdtemp: a name that is free now, then the folder under it.
static char* mkdtemp(char* pattern) {
    return _mktemp_s(pattern, std::strlen(pattern) + 1) == 0 && _mkdir(pattern) == 0 ? pattern
                                                                                     : nullptr;
}
#endif

ScopedWorkingDirectory::ScopedWorkingDirectory() {
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "vantrelo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    path_ = pattern;
    fs::current_path(path_);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScopedWorkingDirectory::CopyPictures() const {
    const fs::path assets = fs::path(path_) / "Assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(fs::path(VANTRELO_SOURCE_DIR) / "Assets")) {
        fs::copy_file(entry.path(), assets / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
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

std::vector<std::string> LogFilesHere() {
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().extension() == ".csv") {
            logs.push_back(entry.path().filename().string());
        }
    }
    return logs;
}
