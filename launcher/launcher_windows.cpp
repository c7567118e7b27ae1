// The Start menu's entry: lays out %USERPROFILE%\Vantrelo and starts the calculator there, from
// the folder this launcher is installed in, which holds vantrelo.exe, the pictures and their
// checksums. A windowed program without Qt: it only prepares the folder and hands over, and
// says in a message box what failed, with Windows' own text for the reason.
#include <windows.h>
// The known folders' calls build on the types of windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "files/file_handle_windows.h"
#include "launcher/launcher_system_windows.h"
#include "launcher/picture_update.h"

namespace {

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// Windows' own text for an error code (a Win32 error or an HRESULT), in the user's language.
std::wstring ReasonText(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length > 0 ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.')) {
        reason.pop_back();
    }
    wchar_t number[32];
    wsprintfW(number, L"Fehler %lu", code);
    if (static_cast<long>(code) < 0) {
        wsprintfW(number, L"Fehler 0x%08lX", code);
    }
    return reason.empty() ? std::wstring(number) : reason + L" (" + number + L")";
}

// Says what failed, and why where Windows has told (code is not 0).
int Fail(const std::wstring& what, unsigned long code) {
    std::wstring text = L"Vantrelo kann nicht gestartet werden: " + what + L".";
    if (code != 0) {
        text += L"\n\n" + ReasonText(code) + L".";
    }
    MessageBoxW(nullptr, text.c_str(), L"Vantrelo", MB_OK | MB_ICONERROR);
    return 1;
}

// The folder of this program; empty with the reason in GetLastError when Windows cannot say.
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

// The user's profile folder (C:\Users\<name>) as Windows knows it, not as an environment
// variable that anything may have changed.
HRESULT ProfileFolder(std::wstring& folder) {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &path);
    if (SUCCEEDED(result)) {
        folder = path;
    }
    CoTaskMemFree(path);
    return result;
}

bool MakeFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr) != 0) {
        return true;
    }
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return true;
    }
    // A file of that name: Windows' own words for it say that the name is taken.
    SetLastError(error);
    return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring installed = FolderOfThisProgram();
    if (installed.empty()) {
        return Fail(L"der Installationsordner ist unbekannt", GetLastError());
    }
    std::wstring profile;
    const HRESULT found = ProfileFolder(profile);
    if (FAILED(found)) {
        return Fail(L"der Benutzerordner lässt sich nicht finden",
                    static_cast<unsigned long>(found));
    }
    const std::wstring folder = profile + L"\\Vantrelo";
    const std::wstring assets = folder + L"\\Assets";
    for (const std::wstring& path : {folder, assets}) {
        if (!MakeFolder(path)) {
            return Fail(L"der Ordner " + path + L" lässt sich nicht anlegen", GetLastError());
        }
    }
    const auto failures =
        UpdatePictures({Utf8(installed + L"\\Assets"),
                        Utf8(installed + L"\\shipped-pictures.sha256"), Utf8(assets)},
                       ProgramPictureNames());
    if (!failures.empty()) {
        return Fail(L"das Bild " + windows_file::WidePath(failures.front().name) +
                        L" lässt sich nicht nach " + assets + L" kopieren",
                    failures.front().systemError);
    }

    const std::wstring program = installed + L"\\vantrelo.exe";
    if (!StartProgramIn(program, folder)) {
        return Fail(program + L" lässt sich nicht starten", GetLastError());
    }
    return 0;
}
