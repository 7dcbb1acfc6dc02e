// Fixture host for the benchmarks: `fixture_host N EVENT` opens N visible, titled top-level windows of
// mixed styles, sets the named event EVENT once they are all shown, and pumps their messages until it is
// ended. It is a process of its own, so that neither the switcher nor the walker reads a window of its
// own process (that would send messages instead of asking the window manager).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

// One row per window, cycled through; tool windows are walked but not listed by the switcher.
static const struct {
    const char* kind;
    DWORD style;
    DWORD exStyle;
    int show;
} Kinds[] = {
    /* kind         style                                          ex style           show */
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                 SW_SHOWNOACTIVATE },
    { "dialog",     WS_POPUP | WS_CAPTION | WS_SYSMENU,            WS_EX_DLGMODALFRAME, SW_SHOWNOACTIVATE },
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                 SW_SHOWNOACTIVATE },
    { "palette",    WS_POPUP | WS_CAPTION | WS_SYSMENU,            WS_EX_TOOLWINDOW,  SW_SHOWNOACTIVATE },
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                 SW_SHOWNOACTIVATE },
    { "popup",      WS_POPUP | WS_BORDER,                          0,                 SW_SHOWNOACTIVATE },
    { "document",   WS_OVERLAPPEDWINDOW,                           0,                 SW_SHOWMINNOACTIVE },
    { "viewer",     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,      0,                 SW_SHOWNOACTIVATE },
};

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fixture_host COUNT EVENT\n");
        return 2;
    }
    int count = std::atoi(argv[1]);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "BrindelleBenchFixture";
    RegisterClassA(&windowClass);

    const int kinds = sizeof Kinds / sizeof Kinds[0];
    for (int i = 0; i < count; i++) {
        const auto& kind = Kinds[i % kinds];
        char title[64];
        std::snprintf(title, sizeof title, "Fixture %05d - %s", i, kind.kind);
        // Small windows spread over the 1024x768 desktop, so they overlap only a little.
        int x = (i * 37) % 860, y = (i * 53) % 680;
        HWND window = CreateWindowExA(kind.exStyle, windowClass.lpszClassName, title, kind.style, x, y, 160, 60,
                                      nullptr, nullptr, windowClass.hInstance, nullptr);
        if (!window) {
            std::fprintf(stderr, "fixture_host: window %d could not be created\n", i);
            return 1;
        }
        ShowWindow(window, kind.show);
    }
    // Handle what the showing queued before saying the desktop is ready.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    if (ready)
        SetEvent(ready);
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
