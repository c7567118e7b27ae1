/*
 * Defines the wrappers the linker puts in place of write, read, fsync, fdatasync, ftruncate,
 * rename and flock, all steered by the one global injection. A call on a path under the current
 * folder becomes a step. The step is named by call and file name, added to the trace, shown to
 * onStep and counted, and the step whose number equals injection.at gets the action. Reads are not
 * steps but keep their own count.
 */
#include "file_faults_posix.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

// With at left at 0 no step acts, since steps are counted from 1.
Injection injection;

namespace {

// Gives "" when the link cannot be read, which IsOurs never takes as ours.
std::string NameOfFd(int fd) {
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? "" : target.string();
}

// Only calls on files under the current folder are steps; Qt's and the test's own are not.
bool IsOurs(const std::string& path) {
    std::error_code error;
    const std::string here = fs::current_path(error).string();
    // The added "/" keeps a sibling such as "/tmp/ab" from passing as a path under "/tmp/a".
    return !error && (path == here || path.rfind(here + "/", 0) == 0);
}

std::string Short(const std::string& path) {
    return fs::path(path).filename().string();
}

// Records the step and says whether it is to fail (errno set); a kill ends the process here.
bool StepFails(const std::string& call, const std::string& path, const std::string& more = "") {
    if (!IsOurs(path)) {
        return false;
    }
    const std::string step = call + " " + Short(path) + (more.empty() ? "" : " " + Short(more));
    injection.trace.push_back(step);
    if (injection.onStep) {
        injection.onStep(step);
    }
    // The trace and onStep see every step, the acting one too, before the count is compared.
    if (++injection.steps != injection.at) {
        return false;
    }
    switch (injection.action) {
        case Action::Kill:
            ::kill(::getpid(), SIGKILL);
            return false;
        case Action::Fail:
            errno = injection.error;
            return true;
        default:
            return false;
    }
}

}  // namespace

// The linker's --wrap names the wrapped calls __wrap_* and the real ones __real_*.
// NOLINTBEGIN(clang-diagnostic-reserved-identifier)
extern "C" {
ssize_t __real_read(int fd, void* data, size_t size);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_ftruncate(int fd, off_t length);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_write(int fd, const void* data, size_t size) {
    // The write after a half write fails at once and is not counted as a step.
    if (injection.failNextWrite && IsOurs(NameOfFd(fd))) {
        injection.failNextWrite = false;
        errno = injection.error;
        return -1;
    }
    if (StepFails("write", NameOfFd(fd))) {
        return -1;
    }
    // steps still equals at right after StepFails counted this call; a 40-byte write then writes
    // 20 bytes, and the caller sees a short count.
    if (injection.action == Action::HalfThenFail && injection.steps == injection.at) {
        injection.failNextWrite = true;
        return __real_write(fd, data, size / 2);
    }
    return __real_write(fd, data, size);
}

ssize_t __wrap_read(int fd, void* data, size_t size) {
    // reads counts only while failReadsFrom is set and the file is ours; with 3, reads 1 and 2 go
    // through and every later one fails.
    if (injection.failReadsFrom > 0 && IsOurs(NameOfFd(fd)) &&
        ++injection.reads >= injection.failReadsFrom) {
        errno = EIO;
        return -1;
    }
    return __real_read(fd, data, size);
}

int __wrap_fsync(int fd) {
    return StepFails("fsync", NameOfFd(fd)) ? -1 : __real_fsync(fd);
}

int __wrap_fdatasync(int fd) {
    return StepFails("fdatasync", NameOfFd(fd)) ? -1 : __real_fdatasync(fd);
}

int __wrap_ftruncate(int fd, off_t length) {
    return StepFails("ftruncate", NameOfFd(fd)) ? -1 : __real_ftruncate(fd, length);
}

int __wrap_rename(const char* from, const char* to) {
    std::error_code error;
    // rename gets paths, not descriptors, so the source is made absolute for IsOurs; an error
    // gives "", and the call is then no step.
    const std::string absolute = fs::absolute(from, error).string();
    return StepFails("rename", absolute, to) ? -1 : __real_rename(from, to);
}

int __wrap_flock(int fd, int operation) {
    return StepFails("flock", NameOfFd(fd)) ? -1 : __real_flock(fd, operation);
}
}
// NOLINTEND(clang-diagnostic-reserved-identifier)
