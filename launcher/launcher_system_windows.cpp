/*
 * Answers the launcher's system questions with Win32 calls and starts a program that runs on its
 * own: KindOfEntry reads a name's attributes and hands them, with GetLastError taken only on
 * failure, to KindOfAttributes, which a test can call alone.
 */
#include <windows.h>

#include "files/file_handle_windows.h"
#include "launcher/launcher_system.h"
#include "launcher/launcher_system_windows.h"

EntryKind KindOfAttributes(DWORD attributes, DWORD error) {
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A name whose folder is missing also counts as Missing; access denied and every other
        // error give Other.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Missing
                                                                              : EntryKind::Other;
    }
    // A reparse point is a symbolic link or a junction the user made; devices and folders are
    // no picture either.
    constexpr DWORD kNoPicture =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (attributes & kNoPicture) == 0 ? EntryKind::File : EntryKind::Other;
}

EntryKind KindOfEntry(const std::string& path) {
    const std::wstring wide = windows_file::WidePath(path);
    if (wide.empty()) {
        return EntryKind::Other;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return KindOfAttributes(attributes, attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0);
}

unsigned long TakeLastSystemError() {
    const DWORD error = GetLastError();
    SetLastError(0);
    return error;
}

bool StartProgramIn(const std::wstring& program, const std::wstring& folder) {
    // The program path is quoted so that spaces in it keep the command line's first argument
    // whole.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process) == 0) {
        return false;
    }
    // Both handles are closed right away, so the started program runs on and is never waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
