// A process of top-level windows for the robustness cases: "many N" opens N windows and keeps them,
// counting them in memory the driver shares; "churn" creates, retitles, reorders and destroys windows as
// fast as it can. Ends when it is ended.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static const char HostClass[] = "BrindelleE2eHost";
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

// No system menu: Wine keeps one table of window-manager handles for the whole desktop, and a window
// with a system menu takes several of them.
static int OpenMany(int count)
{
    static LONG unshared;   // when the driver shares no count
    LONG* opened = &unshared;
    if (HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, ManyOpenedName))
        if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(LONG)))
            opened = static_cast<LONG*>(view);
    for (int i = 0; i < count; i++) {
        char title[32];
        std::snprintf(title, sizeof title, "Many %05d", i);
        // All in one place: each covers the one before, which keeps the desktop's region work small.
        if (!CreateWindowExA(0, HostClass, title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 160, 60, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr)) {
            std::fprintf(stderr, "window_host: window %d could not be created (error %lu)\n", i, GetLastError());
            return 1;
        }
        InterlockedExchange(opened, i + 1);
        if (i % 64 == 0)
            PumpMessages();
    }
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

int main(int argc, char** argv)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = HostClass;
    RegisterClassA(&windowClass);
    if (argc == 3 && !std::strcmp(argv[1], "many"))
        return OpenMany(std::atoi(argv[2]));
    if (argc == 2 && !std::strcmp(argv[1], "churn")) {
        Churn();
        return 0;
    }
    std::fprintf(stderr, "usage: window_host many N | window_host churn\n");
    return 2;
}
