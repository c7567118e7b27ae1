// Reads what Windows itself knows of a program's top-level window: it joins the Wine virtual
// desktop the program runs in and sees the window as Windows places and frames it, with no X
// window manager in between. One command per run; the answer is one line on standard output.
//   window_probe DESKTOP show TITLE         waits for the shown window, prints its rect, its
//                                           inner area's, the work area of its screen, its
//                                           styles and what its edges are
//   window_probe DESKTOP title-click TITLE  double-clicks its title bar, prints whether it is
//                                           maximised
//   window_probe DESKTOP close TITLE        asks it to close, as its close box does
//   window_probe DESKTOP gone TITLE         waits until no such window is shown
// Exit status 0 when done, 1 when no such window came within the wait, 2 on a wrong call or
// when there is no such desktop.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// A window that does not come within this time never will: Qt's first start under Wine takes a
// few seconds.
constexpr DWORD kWaitMilliseconds = 60000;
constexpr DWORD kPollMilliseconds = 50;

// Asks `found` every kPollMilliseconds until it answers true; false when kWaitMilliseconds have
// gone by first.
template <typename Found>
bool WaitUntil(Found found) {
    const DWORD start = GetTickCount();
    while (!found()) {
        if (GetTickCount() - start > kWaitMilliseconds) {
            return false;
        }
        Sleep(kPollMilliseconds);
    }
    return true;
}

HWND ShownWindow(const wchar_t* title) {
    HWND window = nullptr;
    const bool shown = WaitUntil([&] {
        window = FindWindowW(nullptr, title);
        return window != nullptr && IsWindowVisible(window) != 0;
    });
    return shown ? window : nullptr;
}

bool WaitUntilGone(const wchar_t* title) {
    return WaitUntil([title] {
        const HWND window = FindWindowW(nullptr, title);
        return window == nullptr || IsWindowVisible(window) == 0;
    });
}

LRESULT HitTest(HWND window, int x, int y) {
    // HTERROR (-2) where the window does not answer in time, carried through the unsigned result.
    auto result = static_cast<DWORD_PTR>(HTERROR);
    SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG,
                        kWaitMilliseconds, &result);
    return static_cast<LRESULT>(result);
}

// What a pointer finds on the frame's four edges and its lower right corner, a pixel inside the
// window's rect: HTLEFT and the other sizing codes (10 to 17) show resize cursors there.
std::string EdgeHits(HWND window, const RECT& outer) {
    const int midX = (outer.left + outer.right) / 2;
    const int midY = (outer.top + outer.bottom) / 2;
    const POINT points[] = {{outer.left, midY},
                            {outer.right - 1, midY},
                            {midX, outer.top},
                            {midX, outer.bottom - 1},
                            {outer.right - 1, outer.bottom - 1}};
    std::string hits;
    for (const POINT& point : points) {
        if (!hits.empty()) {
            hits += ',';
        }
        hits += std::to_string(HitTest(window, point.x, point.y));
    }
    return hits;
}

int Show(HWND window) {
    RECT outer{};
    RECT inner{};
    POINT innerCorner{0, 0};
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    ClientToScreen(window, &innerCorner);
    const auto style = static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    std::printf(
        "window %ld %ld %ld %ld inner %ld %ld %ld %ld work %ld %ld %ld %ld "
        "style 0x%08lx exstyle 0x%08lx thickframe %d maximizebox %d edges %s\n",
        outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, innerCorner.x,
        innerCorner.y, inner.right, inner.bottom, work.left, work.top, work.right - work.left,
        work.bottom - work.top, style, exStyle, (style & WS_THICKFRAME) != 0 ? 1 : 0,
        (style & WS_MAXIMIZEBOX) != 0 ? 1 : 0, EdgeHits(window, outer).c_str());
    return 0;
}

// As a person's double click on the title bar: Windows maximises a window that may be maximised.
int TitleClick(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const int x = (outer.left + outer.right) / 2;
    const int y = outer.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(x, y), SMTO_ABORTIFHUNG,
                        kWaitMilliseconds, &ignored);
    RECT after{};
    GetWindowRect(window, &after);
    std::printf("maximised %d window %ld %ld %ld %ld\n", IsZoomed(window) != 0 ? 1 : 0, after.left,
                after.top, after.right - after.left, after.bottom - after.top);
    return 0;
}

// Joins the desktop by itself rather than being started in it by Wine's explorer: an explorer
// started for a desktop that is already there does not end when its program does. The desktop
// comes with the program's start, which may still be under way.
bool JoinDesktop(const wchar_t* name) {
    HDESK desktop = nullptr;
    const bool opened = WaitUntil([&] {
        desktop = OpenDesktopW(name, 0, FALSE, GENERIC_ALL);
        return desktop != nullptr;
    });
    return opened && SetThreadDesktop(desktop) != 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_probe DESKTOP show|title-click|close|gone TITLE\n");
        return 2;
    }
    if (!JoinDesktop(argv[1])) {
        std::fprintf(stderr, "window_probe: no desktop %ls\n", argv[1]);
        return 2;
    }
    // In the screen's own pixels at any scale: a program that is not aware of the scale is shown
    // Windows' rects divided by it.
    SetProcessDPIAware();
    const std::wstring command = argv[2];
    const wchar_t* title = argv[3];
    if (command == L"gone") {
        const bool gone = WaitUntilGone(title);
        std::printf(gone ? "gone\n" : "still there\n");
        return gone ? 0 : 1;
    }
    const HWND window = ShownWindow(title);
    if (window == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    if (command == L"show") {
        return Show(window);
    }
    if (command == L"title-click") {
        return TitleClick(window);
    }
    if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        std::printf("closing\n");
        return 0;
    }
    return 2;
}
