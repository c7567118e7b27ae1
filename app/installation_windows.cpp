#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <propkey.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstring>
#include <string>

#include "app/installation.h"
#include "launcher/launcher_system_windows.h"

// The application's identity for the taskbar, and the name of the mark the setup looks for,
// come from the build, which gives the same to the setup: see cmake/windows_resources.cmake.
#ifndef VANTRELO_APP_ID
#error "VANTRELO_APP_ID names the application for the taskbar"
#endif
#ifndef VANTRELO_RUNNING_MARK
#error "VANTRELO_RUNNING_MARK names the mark of a running installed copy"
#endif

namespace {

constexpr wchar_t kAppId[] = L"" VANTRELO_APP_ID;
// In the Global namespace, so that a setup in another session (another user's, or an
// administrator's) sees a copy that runs in this one.
constexpr wchar_t kRunningMark[] = L"Global\\" VANTRELO_RUNNING_MARK;
constexpr wchar_t kLauncherName[] = L"vantrelo-start.exe";

// The launcher of this installation; empty when the program does not lie beside one.
std::wstring& InstalledLauncher() {
    static std::wstring launcher;
    return launcher;
}

std::wstring FolderOfThisProgram() {
    // Room for the longest path Windows has, so that one call serves.
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring CurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) {
        return {};
    }
    std::wstring path(size, L'\0');
    path.resize(GetCurrentDirectoryW(size, path.data()));
    return path;
}

// The folder the launcher starts the program in.
std::wstring UserFolder() {
    PWSTR profile = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &profile))) {
        folder = std::wstring(profile) + L"\\Vantrelo";
    }
    CoTaskMemFree(profile);
    return folder;
}

bool IsPlainFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether two paths name one folder, however they are spelt (letter case, short names, links):
// the file system's identity of each is compared.
bool SameFolder(const std::wstring& first, const std::wstring& second) {
    BY_HANDLE_FILE_INFORMATION info[2]{};
    const std::wstring* paths[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        const HANDLE folder =
            CreateFileW(paths[i]->c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool known = GetFileInformationByHandle(folder, &info[i]) != 0;
        CloseHandle(folder);
        if (!known) {
            return false;
        }
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// Sets a text property of the window, or takes it off when text is null.
void SetTextProperty(IPropertyStore& store, const PROPERTYKEY& key, const wchar_t* text) {
    PROPVARIANT value;
    PropVariantInit(&value);
    if (text != nullptr) {
        const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
        value.pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (value.pwszVal == nullptr) {
            return;
        }
        std::memcpy(value.pwszVal, text, bytes);
        value.vt = VT_LPWSTR;
    }
    store.SetValue(key, value);
    PropVariantClear(&value);
}

// The shell reads these when the window is pinned or its jump list starts a new copy. Windows
// asks that they be taken off before the window goes, so they are set when the window shows and
// taken off when the program hides it for good at its end.
void MarkWindow(QWidget& window, bool marked) {
    // Qt hands the native window out as an integer; on Windows it is the HWND itself.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto handle = reinterpret_cast<HWND>(window.winId());
    IPropertyStore* store = nullptr;
    if (FAILED(SHGetPropertyStoreForWindow(handle, IID_PPV_ARGS(&store)))) {
        return;
    }
    const std::wstring& launcher = InstalledLauncher();
    const std::wstring command = L"\"" + launcher + L"\"";
    const std::wstring icon = launcher + L",0";
    // The relaunch command counts only beside an explicit identity; the identity goes last.
    if (marked) {
        SetTextProperty(*store, PKEY_AppUserModel_ID, kAppId);
    }
    SetTextProperty(*store, PKEY_AppUserModel_RelaunchCommand, marked ? command.c_str() : nullptr);
    SetTextProperty(*store, PKEY_AppUserModel_RelaunchDisplayNameResource,
                    marked ? L"Vantrelo" : nullptr);
    SetTextProperty(*store, PKEY_AppUserModel_RelaunchIconResource,
                    marked ? icon.c_str() : nullptr);
    if (!marked) {
        SetTextProperty(*store, PKEY_AppUserModel_ID, nullptr);
    }
    store->Release();
}

class WindowMark final : public QObject {
  public:
    explicit WindowMark(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A minimised window hides and shows spontaneously; only the program's own show and
        // hide count.
        const bool own = !event->spontaneous();
        if (own && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            MarkWindow(*static_cast<QWidget*>(watched), event->type() == QEvent::Show);
        }
        return false;
    }
};

}  // namespace

StartPlace SettleStartPlace() {
    const std::wstring installed = FolderOfThisProgram();
    const std::wstring launcher = installed + L"\\" + kLauncherName;
    if (installed.empty() || !IsPlainFile(launcher)) {
        return StartPlace::Here;
    }
    // The launcher starts the program in the user's folder; should that be the program folder
    // itself, handing over again would never end.
    if (SameFolder(CurrentFolder(), installed) && !SameFolder(installed, UserFolder()) &&
        StartProgramIn(launcher, installed)) {
        return StartPlace::HandedToLauncher;
    }
    InstalledLauncher() = launcher;
    // Held until the process ends, when Windows closes it.
    CreateMutexW(nullptr, FALSE, kRunningMark);
    SetCurrentProcessExplicitAppUserModelID(kAppId);
    return StartPlace::Here;
}

void TieWindowToLauncher(QWidget& window) {
    if (!InstalledLauncher().empty()) {
        new WindowMark(window);
    }
}
