// Run by the setup, never installed: gives the Start menu's entry the application's identity,
// the one the program gives its windows, so that the taskbar takes the entry (and with it the
// launcher) for the program's pinned icon and jump list.
//   shortcut-identity.exe SHORTCUT.lnk IDENTITY
// Exit status 0 when the shortcut, read again, carries the identity; 1 otherwise (Wine, for one,
// accepts the property and stores nothing).
#include <windows.h>
// After windows.h, which they build on.
#include <objbase.h>
#include <propkey.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstring>
#include <cwchar>

namespace {

// Opens the shortcut and hands its property store to work, which says whether the shortcut is
// to be saved; returns whether work succeeded (and the shortcut was saved where asked).
template <typename Work>
bool WithShortcut(const wchar_t* shortcut, DWORD mode, Work work) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&link)))) {
        return false;
    }
    bool done = false;
    IPersistFile* file = nullptr;
    IPropertyStore* store = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file))) &&
        SUCCEEDED(file->Load(shortcut, mode)) &&
        SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&store)))) {
        done = work(*store) && (mode == STGM_READ || SUCCEEDED(file->Save(shortcut, TRUE)));
    }
    if (store != nullptr) {
        store->Release();
    }
    if (file != nullptr) {
        file->Release();
    }
    link->Release();
    return done;
}

bool StoreIdentity(const wchar_t* shortcut, const wchar_t* identity) {
    return WithShortcut(shortcut, STGM_READWRITE, [identity](IPropertyStore& store) {
        PROPVARIANT value;
        PropVariantInit(&value);
        const std::size_t bytes = (std::wcslen(identity) + 1) * sizeof(wchar_t);
        value.pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (value.pwszVal == nullptr) {
            return false;
        }
        value.vt = VT_LPWSTR;
        std::memcpy(value.pwszVal, identity, bytes);
        const bool set =
            SUCCEEDED(store.SetValue(PKEY_AppUserModel_ID, value)) && SUCCEEDED(store.Commit());
        PropVariantClear(&value);
        return set;
    });
}

bool CarriesIdentity(const wchar_t* shortcut, const wchar_t* identity) {
    return WithShortcut(shortcut, STGM_READ, [identity](IPropertyStore& store) {
        PROPVARIANT value;
        PropVariantInit(&value);
        const bool carries = SUCCEEDED(store.GetValue(PKEY_AppUserModel_ID, &value)) &&
                             value.vt == VT_LPWSTR && std::wcscmp(value.pwszVal, identity) == 0;
        PropVariantClear(&value);
        return carries;
    });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        return 1;
    }
    bool stored = false;
    if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        stored = StoreIdentity(arguments[1], arguments[2]) &&
                 CarriesIdentity(arguments[1], arguments[2]);
        CoUninitialize();
    }
    LocalFree(arguments);
    return stored ? 0 : 1;
}
