#pragma once

// Faults injected into the file code: an executable linked with this library has write, read,
// fsync, fdatasync, ftruncate, rename and flock wrapped (-Wl,--wrap), so that each call the
// program's file code makes on a file under the current folder can be traced, failed, cut short
// or turned into a kill of the process. Calls on other files (Qt's, the test's own folders) go
// through untouched.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/settings_file.h"

enum class Action { None, Fail, HalfThenFail, Kill };

// What the wrapped calls do: each call on a file of the test's folder is one step, numbered
// from 1; the step `at` gets the action.
struct Injection {
    Action action = Action::None;
    int at = 0;
    int error = 0;
    bool failNextWrite = false;  // set by HalfThenFail for the write call that follows
    int steps = 0;
    std::vector<std::string> trace;
    std::function<void(const std::string&)> onStep;  // called before each step runs
    // Reads are no steps: from this read on (counted from 1, 0 for never), each fails with EIO.
    int failReadsFrom = 0;
    int reads = 0;
};

// The one injection in force; a test sets it up and puts back Injection{} at its end.
extern Injection injection;

// The calls themselves, for a test that must get past the wrapping (another holder's lock,
// another copy's rename, a disk filled on purpose).
// The linker's --wrap gives these their names.
// NOLINTBEGIN(clang-diagnostic-reserved-identifier)
extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_flock(int fd, int operation);
int __real_rename(const char* from, const char* to);
}
// NOLINTEND(clang-diagnostic-reserved-identifier)

// The settings file under the current folder, and what an earlier run left in it (1 : 160).
inline const std::string kIni = kSettingsFilePath;
inline const std::string kEarlier = SettingsBytes("1", "160");
