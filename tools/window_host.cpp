// A process of top-level windows for the end-to-end cases and the benchmarks, which then read windows of
// another process, as on a real desktop. Ends when it is ended.
//   window_host many N [EVENT]              N alike windows in one place, counted in memory the driver shares
//   window_host mixed N [EVENT] [hidden=H] [first=K]
//                                           N windows of mixed styles spread over the desktop, and H hidden
//                                           ones spread evenly between them in the Z order, as programs
//                                           keep hidden windows beside their shown ones; the shown ones
//                                           numbered, placed and styled from the K-th on (default 0), so
//                                           that several hosts together open one desktop's windows
//   window_host churn                       creates, retitles, reorders and destroys windows as fast as it can
//   window_host reparent                    moves a window into a container of child buttons and out again,
//                                           on end
// With EVENT, the named event is set once all windows are open.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static const char HostClass[] = "BrindelleE2eHost";   // the class of every window it opens
static const char ManyOpenedName[] = "BrindelleE2eManyWindowsOpened";   // how many of the N exist so far

static void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

static void ServeForever()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
}

struct WindowKind {
    const char* kind;
    DWORD style;
    DWORD exStyle;
    int show;
};

// Many: no system menu, since Wine keeps one table of window-manager handles for the whole desktop and a
// window with a system menu takes several of them; all in one place, each covering the one before, which
// keeps the desktop's region work small.
static const WindowKind Alike[] = {
    /* kind   style                                   ex style  show */
    { "",     WS_POPUP | WS_CAPTION,                  0,        SW_SHOWNA },
};

// Mixed: cycled through; tool windows are walked but not listed by the switcher.
static const WindowKind Mixed[] = {
    /* kind         style                                          ex style             show */
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                   SW_SHOWNOACTIVATE },
    { "dialog",     WS_POPUP | WS_CAPTION | WS_SYSMENU,            WS_EX_DLGMODALFRAME, SW_SHOWNOACTIVATE },
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                   SW_SHOWNOACTIVATE },
    { "palette",    WS_POPUP | WS_CAPTION | WS_SYSMENU,            WS_EX_TOOLWINDOW,    SW_SHOWNOACTIVATE },
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                   SW_SHOWNOACTIVATE },
    { "popup",      WS_POPUP | WS_BORDER,                          0,                   SW_SHOWNOACTIVATE },
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                   SW_SHOWMINNOACTIVE },
    { "viewer",     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,      0,                   SW_SHOWNOACTIVATE },
};

// Hidden: never shown, cycled through; none passes a filter that asks for visible windows.
static const WindowKind Hidden[] = {
    /* kind         style                                          ex style             show */
    { "frame",      WS_OVERLAPPEDWINDOW,                           0,                   SW_HIDE },
    { "helper",     WS_POPUP,                                      0,                   SW_HIDE },
    { "",           WS_POPUP,                                      0,                   SW_HIDE },
    { "tip",        WS_POPUP | WS_BORDER,                          WS_EX_TOOLWINDOW,    SW_HIDE },
};

static HWND OpenWindow(const WindowKind& kind, const char* title, int x, int y)
{
    HWND window = CreateWindowExA(kind.exStyle, HostClass, title, kind.style, x, y, 160, 60, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window && kind.show != SW_HIDE)
        ShowWindow(window, kind.show);
    return window;
}

template <size_t N>
static int Open(const WindowKind (&kinds)[N], int count, const char* readyEvent, int hidden, int first)
{
    static LONG unshared;   // when the driver shares no count
    LONG* opened = &unshared;
    if (HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, ManyOpenedName))
        if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(LONG)))
            opened = static_cast<LONG*>(view);
    bool alike = N == 1;
    int made = 0;   // hidden windows opened
    for (int i = 0; i < count; i++) {
        int number = first + i;
        const WindowKind& kind = kinds[number % N];
        char title[64];
        if (alike)
            std::snprintf(title, sizeof title, "Many %05d", number);
        else
            std::snprintf(title, sizeof title, "Fixture %05d - %s", number, kind.kind);
        // Mixed ones are small and spread over the 1024x768 desktop, so they overlap only a little.
        int x = alike ? 20 : (number * 37) % 860, y = alike ? 20 : (number * 53) % 680;
        if (!OpenWindow(kind, title, x, y)) {
            std::fprintf(stderr, "window_host: window %d could not be created (error %lu)\n", i, GetLastError());
            return 1;
        }
        InterlockedExchange(opened, i + 1);
        // Each window opens above those before it: hidden ones opened in between lie between in the Z order.
        for (int due = static_cast<int>(static_cast<long long>(hidden) * (i + 1) / count); made < due; made++) {
            const WindowKind& other = Hidden[made % (sizeof Hidden / sizeof Hidden[0])];
            if (*other.kind)
                std::snprintf(title, sizeof title, "Hidden %05d - %s", made, other.kind);
            else
                title[0] = '\0';
            if (!OpenWindow(other, title, x, y)) {
                std::fprintf(stderr, "window_host: hidden window %d could not be created (error %lu)\n", made,
                             GetLastError());
                return 1;
            }
        }
        if (i % 64 == 0)
            PumpMessages();
    }
    // What the showing queued is handled before the desktop is said to be ready.
    PumpMessages();
    if (readyEvent)
        if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyEvent))
            SetEvent(ready);
    ServeForever();
    return 0;
}

static void Churn()
{
    const size_t poolSize = 48;
    std::vector<HWND> windows;
    unsigned serial = 0;
    for (unsigned step = 0;; step++) {
        char title[48];
        size_t pick = windows.empty() ? 0 : static_cast<size_t>(std::rand()) % windows.size();
        switch (std::rand() % 4) {
        case 0:   // create, shown without taking the activation
            if (windows.size() < poolSize) {
                std::snprintf(title, sizeof title, "Churn %u", serial++);
                HWND window = CreateWindowExA(0, HostClass, title, WS_OVERLAPPEDWINDOW, 40 + std::rand() % 300,
                                              40 + std::rand() % 300, 200, 120, nullptr, nullptr,
                                              GetModuleHandleA(nullptr), nullptr);
                if (window) {
                    ShowWindow(window, SW_SHOWNA);
                    windows.push_back(window);
                }
            }
            break;
        case 1:
            if (!windows.empty()) {
                std::snprintf(title, sizeof title, "Churn %u retitled %u", serial++, step);
                SetWindowTextA(windows[pick], title);
            }
            break;
        case 2:
            if (!windows.empty()) {
                HWND after = std::rand() % 3 == 0 ? HWND_TOP : std::rand() % 2 ? HWND_BOTTOM
                             : windows[static_cast<size_t>(std::rand()) % windows.size()];
                SetWindowPos(windows[pick], after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            break;
        case 3:
            if (!windows.empty()) {
                DestroyWindow(windows[pick]);
                windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(pick));
            }
            break;
        }
        if (step % 16 == 0)
            PumpMessages();
    }
}

// The wanderer goes in among the container's buttons (at the top of them) and back out to the top of the
// desktop, as fast as it can: a walk that steps from it to the next window while it is inside goes on
// among the buttons.
static void Reparent()
{
    HWND container = CreateWindowExA(0, HostClass, "Reparent container", WS_OVERLAPPEDWINDOW, 500, 300, 400, 300,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < 8; i++) {
        char title[32];
        std::snprintf(title, sizeof title, "Child button %d", i);
        CreateWindowExA(0, "BUTTON", title, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10 + 30 * i, 150, 25, container,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ShowWindow(container, SW_SHOWNA);
    HWND wanderer = CreateWindowExA(0, HostClass, "Wanderer", WS_OVERLAPPEDWINDOW, 100, 100, 200, 120, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    ShowWindow(wanderer, SW_SHOWNA);
    for (unsigned step = 0;; step++) {
        SetParent(wanderer, step % 2 ? nullptr : container);
        SetWindowPos(wanderer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        PumpMessages();
    }
}

int main(int argc, char** argv)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = HostClass;
    RegisterClassA(&windowClass);
    const char* readyEvent = nullptr;
    int hidden = 0, first = 0;
    for (int i = 3; i < argc; i++) {
        if (!std::strncmp(argv[i], "hidden=", 7))
            hidden = std::atoi(argv[i] + 7);
        else if (!std::strncmp(argv[i], "first=", 6))
            first = std::atoi(argv[i] + 6);
        else
            readyEvent = argv[i];
    }
    if ((argc == 3 || argc == 4) && !std::strcmp(argv[1], "many"))
        return Open(Alike, std::atoi(argv[2]), readyEvent, 0, 0);
    if (argc >= 3 && argc <= 6 && !std::strcmp(argv[1], "mixed"))
        return Open(Mixed, std::atoi(argv[2]), readyEvent, hidden, first);
    if (argc == 2 && !std::strcmp(argv[1], "churn")) {
        Churn();
        return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "reparent")) {
        Reparent();
        return 0;
    }
    std::fprintf(stderr, "usage: window_host many N [EVENT] | window_host mixed N [EVENT] [hidden=H] | "
                         "window_host churn | window_host reparent\n");
    return 2;
}
