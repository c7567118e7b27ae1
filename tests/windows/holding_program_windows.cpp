/*
 * Drives one helper process per object through four auto-reset named events, whose names share a
 * prefix made from this process's id and a running count, so objects in one run and parallel test
 * processes never meet. The constructor creates the events before it starts the helper, and the
 * helper gets the file's path and that prefix on its command line. Take and Release each set one
 * event and then wait for the helper's answering event. The destructor releases the file, ends the
 * helper and closes every handle.
 */
#include "holding_program_windows.h"

#include <gtest/gtest.h>

#include "files/file_handle_windows.h"

namespace {

// Only a helper that has died or hangs takes this long; it fails the test instead of stopping
// the run.
constexpr DWORD kGiveUp = 30000;

// The helper lies beside the test's own executable.
std::wstring HelperPath() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    path.resize(length);
    // With no separator in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the bare
    // helper name is returned.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"file_holder_windows.exe";
}

}  // namespace

HoldingProgram::HoldingProgram(const std::string& path) {
    static int count = 0;
    const std::wstring prefix = L"Local\\vantrelo-holder-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(++count);
    take_ = CreateEventW(nullptr, FALSE, FALSE, (prefix + L"-take").c_str());
    held_ = CreateEventW(nullptr, FALSE, FALSE, (prefix + L"-held").c_str());
    release_ = CreateEventW(nullptr, FALSE, FALSE, (prefix + L"-release").c_str());
    released_ = CreateEventW(nullptr, FALSE, FALSE, (prefix + L"-released").c_str());
    std::wstring command =
        L"\"" + HelperPath() + L"\" \"" + windows_file::WidePath(path) + L"\" " + prefix;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process) == 0) {
        ADD_FAILURE() << "the helper did not start: error " << GetLastError();
        return;
    }
    // Only the process handle is needed to wait on and to end the helper.
    CloseHandle(process.hThread);
    process_ = process.hProcess;
}

HoldingProgram::~HoldingProgram() {
    // Releasing first lets the helper close the file itself before its process is terminated; it
    // does nothing when nothing is held.
    Release();
    if (process_ != nullptr) {
        TerminateProcess(process_, 0);
        WaitForSingleObject(process_, kGiveUp);
        CloseHandle(process_);
    }
    for (const HANDLE event : {take_, held_, release_, released_}) {
        CloseHandle(event);
    }
}

void HoldingProgram::Take() {
    SetEvent(take_);
    Await(held_);
    holding_ = true;
}

void HoldingProgram::Release() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    SetEvent(release_);
    Await(released_);
}

void HoldingProgram::Await(HANDLE event) {
    ASSERT_NE(process_, nullptr);
    const HANDLE either[] = {event, process_};
    // Only WAIT_OBJECT_0 means the helper answered: WAIT_OBJECT_0 + 1 means its process ended, and
    // WAIT_TIMEOUT means it stayed silent for kGiveUp.
    const DWORD woken = WaitForMultipleObjects(2, either, FALSE, kGiveUp);
    DWORD exitCode = 0;
    GetExitCodeProcess(process_, &exitCode);
    ASSERT_EQ(woken, WAIT_OBJECT_0)
        << "the helper ended (exit code " << exitCode << ") or did not answer";
}
