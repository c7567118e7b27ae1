/*
 * Opens files as an outside program would, straight through CreateFileW on the wide form of a
 * UTF-8 path, so the results show only what the system enforces.
 */
#include "other_program_windows.h"

std::wstring Wide(const std::string& utf8) {
    // The first call, given no buffer, returns the UTF-16 length needed, and the second fills a
    // string of exactly that size; an empty input gives 0 and so an empty result.
    const int needed =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        needed);
    return wide;
}

DWORD OtherProgramOpens(const std::string& path, DWORD access) {
    // Sharing read, write and delete means a refusal can come only from the sharing mode of
    // whoever else holds the file.
    const HANDLE handle = CreateFileW(Wide(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    CloseHandle(handle);
    return 0;
}

std::string OtherProgramReads(const std::string& path) {
    // Sharing reading alone makes this open fail while another handle has the file open for
    // writing.
    const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return "<unreadable>";
    }
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    // A read of zero bytes marks the end of the file; a failed read also stops the loop and keeps
    // what came before.
    while (ReadFile(handle, chunk, sizeof chunk, &got, nullptr) != 0 && got > 0) {
        bytes.append(chunk, got);
    }
    CloseHandle(handle);
    return bytes;
}
