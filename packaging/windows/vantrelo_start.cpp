// The Start menu's entry: starts the calculator in a folder of the user's own,
// %USERPROFILE%\Vantrelo, where it keeps its ratio and the logs the user wants to find. Pictures
// are copied into its Assets folder when they are missing there, and again when the copy there
// is still exactly one that this or an earlier version installed, so that new pictures reach
// folders laid out before an update; a picture the user has changed is never overwritten.
// Plain Win32, no Qt: it only prepares the folder and hands over.
#include <windows.h>
// bcrypt.h builds on the types of windows.h.
#include <bcrypt.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::wstring FolderOfThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring EnvironmentValue(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes.clear();
    char chunk[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0) {
        bytes.append(chunk, got);
    }
    CloseHandle(file);
    return ok;
}

// Lower-case hexadecimal SHA-256, as sha256sum writes it; empty when it cannot be computed.
std::string Sha256Hex(const std::string& bytes) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(
            BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        return {};
    }
    unsigned char digest[32];
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool done = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    done = done && BCRYPT_SUCCESS(BCryptHashData(
                       hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                       static_cast<ULONG>(bytes.size()), 0));
    done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
    if (hash != nullptr) {
        BCryptDestroyHash(hash);
    }
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!done) {
        return {};
    }
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : digest) {
        text += hex[byte >> 4];
        text += hex[byte & 0xf];
    }
    return text;
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// Whether the checksum list names these bytes as a picture NAME that some version installed.
// The list has sha256sum's form, "<hex>  <name>", with comments and blank lines between.
bool WasShipped(const std::string& list, const std::string& name, const std::string& bytes) {
    const std::string sum = Sha256Hex(bytes);
    if (sum.empty()) {
        return false;
    }
    const std::string wanted = sum + "  " + name;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        std::string_view line(list.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line == wanted) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Whether the user's copy stays as it is: anything but a plain file is the user's doing, an
// equal copy needs nothing, and a file that no version installed is the user's own picture.
bool KeepCopy(const std::wstring& copy, const std::string& name, const std::string& shipped,
              const std::string& checksums) {
    const DWORD attributes = GetFileAttributesW(copy.c_str());
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return true;
    }
    std::string bytes;
    if (!ReadWholeFile(copy, bytes)) {
        return true;  // a copy we cannot read is no copy we may replace
    }
    return bytes == shipped || !WasShipped(checksums, name, bytes);
}

void LayOutPictures(const std::wstring& installed, const std::wstring& assets) {
    std::string checksums;
    ReadWholeFile(installed + L"\\shipped-pictures.sha256", checksums);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((installed + L"\\Assets\\*.bmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = found.cFileName;
        const std::wstring picture = installed + L"\\Assets\\" + name;
        const std::wstring copy = assets + L"\\" + name;
        std::string shipped;
        if (!ReadWholeFile(picture, shipped)) {
            continue;
        }
        if (GetFileAttributesW(copy.c_str()) != INVALID_FILE_ATTRIBUTES &&
            KeepCopy(copy, Utf8(name), shipped, checksums)) {
            continue;
        }
        // Written beside it and moved, so that an interrupted copy never leaves half a picture.
        const std::wstring fresh = assets + L"\\." + name + L".new";
        if (CopyFileW(picture.c_str(), fresh.c_str(), FALSE) == 0 ||
            MoveFileExW(fresh.c_str(), copy.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
            DeleteFileW(fresh.c_str());
        }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
}

bool MakeFolder(const std::wstring& path) {
    return CreateDirectoryW(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

int Fail(const wchar_t* text) {
    MessageBoxW(nullptr, text, L"Vantrelo", MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring installed = FolderOfThisProgram();
    const std::wstring profile = EnvironmentValue(L"USERPROFILE");
    if (installed.empty() || profile.empty()) {
        return Fail(L"Vantrelo kann nicht gestartet werden: der Benutzerordner ist unbekannt.");
    }
    const std::wstring folder = profile + L"\\Vantrelo";
    if (!MakeFolder(folder) || !MakeFolder(folder + L"\\Assets")) {
        return Fail(
            L"Vantrelo kann nicht gestartet werden: der Ordner Vantrelo im Benutzerordner "
            L"lässt sich nicht anlegen.");
    }
    LayOutPictures(installed, folder + L"\\Assets");

    const std::wstring program = installed + L"\\vantrelo.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process) == 0) {
        return Fail(L"Vantrelo kann nicht gestartet werden: vantrelo.exe fehlt.");
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
