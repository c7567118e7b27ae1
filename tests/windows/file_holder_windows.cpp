// Another program that holds a file the way a virus scanner or a sync tool does: opened without
// sharing, for as long as the test wants. Told by named events when to take the file and when
// to let it go, and answering each with one of its own, so that no test waits a fixed time.
//   file_holder_windows PATH EVENT_PREFIX
// The events are EVENT_PREFIX followed by -take, -held, -release and -released.

#include <windows.h>

#include <string>

namespace {

// A test that died leaves no holder behind for long.
constexpr DWORD kLongestWait = 60000;

HANDLE Event(const std::wstring& prefix, const wchar_t* suffix) {
    return OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, (prefix + suffix).c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::wstring path = argv[1];
    const std::wstring prefix = argv[2];
    const HANDLE take = Event(prefix, L"-take");
    const HANDLE held = Event(prefix, L"-held");
    const HANDLE release = Event(prefix, L"-release");
    const HANDLE released = Event(prefix, L"-released");
    if (take == nullptr || held == nullptr || release == nullptr || released == nullptr) {
        return 3;
    }
    while (WaitForSingleObject(take, kLongestWait) == WAIT_OBJECT_0) {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return 4;
        }
        SetEvent(held);
        WaitForSingleObject(release, kLongestWait);
        CloseHandle(file);
        SetEvent(released);
    }
    return 0;
}
