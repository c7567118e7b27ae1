/*
 * Test helpers that give each test its own folder on disk, make it the working directory, stand in
 * for a second holder of a file, and read, write and size files with the standard library instead
 * of the program's file code. Every path is taken as UTF-8 through Utf8Path.
 * ScopedWorkingDirectory records the previous directory before its TemporaryFolder member is made,
 * and its destructor restores that directory before the member removes the folder.
 */
#include "file_test_support.h"

#include "files/calculation_log.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

// The program's paths are UTF-8; on Windows a narrow path would go through the code page.
fs::path Utf8Path(const std::string& path) {
    return fs::u8path(path);
}

// A folder of a new random name: creating it fails when the name is taken, so it is ours alone
// (mkdtemp does the same on POSIX, but Windows has none).
std::string MakeTemporaryFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    // Up to 100 random names from 0 to 999999999 are tried; an empty result means every try
    // failed, and the constructor reports it.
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

TemporaryFolder::TemporaryFolder() : path_(MakeTemporaryFolder()) {
    if (path_.empty()) {
        // ADD_FAILURE lets the test go on with an empty path, which the destructor and
        // ScopedWorkingDirectory then skip.
        ADD_FAILURE() << "cannot make a temporary folder";
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) {
        return;
    }
    std::error_code ignored;
    // The error_code form keeps remove_all from throwing out of a destructor.
    fs::remove_all(path_, ignored);
}

ScopedWorkingDirectory::ScopedWorkingDirectory() : previous_(fs::current_path()) {
    if (!folder_.path().empty()) {
        fs::current_path(folder_.path());
    }
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& subfolder)
    : ScopedWorkingDirectory() {
    // Relative to the temporary folder, which the delegated constructor has already made current.
    fs::create_directory(Utf8Path(subfolder));
    fs::current_path(Utf8Path(subfolder));
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    // This runs before folder_ is destroyed, so the folder is no longer the current directory when
    // it is removed.
    fs::current_path(previous_);
}

void ScopedWorkingDirectory::CopyPictures() const {
    const fs::path assets = fs::path(path()) / "Assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(fs::path(VANTRELO_SOURCE_DIR) / "Assets")) {
        // overwrite_existing lets a second call replace the copies instead of failing.
        fs::copy_file(entry.path(), assets / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
}

#ifdef _WIN32
// On Windows another copy holds a file by opening it without sharing.
HeldLock::HeldLock(const std::string& path) {
    // Share mode 0 makes every other open of the file fail while this handle lives.
    const HANDLE handle = ::CreateFileW(Utf8Path(path).wstring().c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    locked_ = handle != INVALID_HANDLE_VALUE;
    fd_ = locked_ ? reinterpret_cast<std::intptr_t>(handle) : -1;
}

HeldLock::~HeldLock() {
    if (fd_ != -1) {
        ::CloseHandle(reinterpret_cast<HANDLE>(fd_));
    }
}
#else
HeldLock::HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    // LOCK_NB makes flock fail at once instead of waiting when another description holds the lock;
    // a failed open leaves fd_ at -1 and counts as not locked.
    locked_ = fd_ >= 0 && ::flock(static_cast<int>(fd_), LOCK_EX | LOCK_NB) == 0;
}

HeldLock::~HeldLock() {
    if (fd_ >= 0) {
        ::close(static_cast<int>(fd_));
    }
}
#endif

bool CanLockNow(const std::string& path) {
    // The temporary holder closes at the end of this expression, so the check leaves no lock
    // behind.
    return HeldLock(path).locked();
}

std::string SettingsBytes(const std::string& original, const std::string& model) {
    return "Korvane Init File\r\nOriginal-Scale:\r\n" + original + "\r\nModel-Scale:\r\n" + model +
           "\r\n";
}

std::string LogHeaderBytes() {
    return std::string(kLogHeaderLine) + "\r\n";
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    // A stream that could not open yields no bytes, so the result is "".
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    const fs::path file = Utf8Path(path);
    // For a bare name the parent path is empty, which create_directories rejects, so "." takes its
    // place.
    fs::create_directories(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::string& path) {
    return fs::exists(Utf8Path(path));
}

#ifdef _WIN32
bool AnsiIsWindows1252() {
    return ::GetACP() == 1252;
}

// GetFileAttributesExW asks the file system, not the folder's listing, which may lag behind a
// file that is open for writing.
std::uint64_t SizeOnDisk(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(Utf8Path(path).wstring().c_str(), GetFileExInfoStandard, &data) ==
        0) {
        return UINT64_MAX;
    }
    // The two 32-bit halves are joined: high 1 and low 5 give 4294967301.
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}
#else
bool AnsiIsWindows1252() {
    return true;
}

std::uint64_t SizeOnDisk(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? UINT64_MAX : size;
}
#endif

std::vector<std::string> LogFilesHere(const std::string& folder) {
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The extension includes its dot and is compared exactly, so ".CSV" is not counted.
        if (entry.path().extension() == ".csv") {
            logs.push_back(entry.path().filename().string());
        }
    }
    // directory_iterator gives no set order, so sorting makes the result comparable.
    std::sort(logs.begin(), logs.end());
    return logs;
}
