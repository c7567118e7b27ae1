#include "file_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

// A folder of a new random name: creating it fails when the name is taken, so it is ours alone
// (mkdtemp does the same on POSIX, but Windows has none).
std::string MakeTemporaryFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("vantrelo-test-" + std::to_string(random() % 1000000000));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            return candidate.string();
        }
    }
    return "";
}

}  // namespace

ScopedWorkingDirectory::ScopedWorkingDirectory() {
    previous_ = fs::current_path().string();
    path_ = MakeTemporaryFolder();
    if (path_.empty()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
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
