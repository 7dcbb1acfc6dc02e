// A few ordinary windows to switch between, for the demo run and its screenshot, and the steps that run
// waits for: `demo_windows open` opens them and pumps until they are closed; `wait` returns once the
// switcher's window shows a filled list; `close` asks the switcher to close and waits until it has gone.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

static const char SwitcherClass[] = "BrindelleWindow";

// Titles in several scripts, as a desktop has them: the list shows each one's own characters. (No emoji:
// Wine draws a character beyond the BMP as two empty boxes, whatever the font.)
static const struct {
    const wchar_t* title;
    int show;
} DemoWindows[] = {
    /* title                                                                   show */
    { L"Notes - courses.txt",                                                  SW_SHOWNORMAL },
    { L"Calculatrice",                                                         SW_SHOWNORMAL },
    { L"Terminal - ~/projets",                                                 SW_SHOWMAXIMIZED },
    { L"Lecteur de musique",                                                   SW_SHOWMINIMIZED },
    { L"\u25CF Discussion \u2014 \u65E5\u672C\u8A9E \u041F\u0440\u0438\u0432\u0435\u0442 caf\u00E9",          SW_SHOWNORMAL },
    { L"Courrier - Bo\u00EEte de r\u00E9ception",                              SW_SHOWNORMAL },
};

static int openWindows;

static LRESULT CALLBACK DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && --openWindows == 0)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

static int OpenDemoWindows()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DemoProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"BrindelleDemo";
    RegisterClassW(&windowClass);
    int offset = 0;
    for (const auto& demo : DemoWindows) {
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, demo.title, WS_OVERLAPPEDWINDOW, 40 + offset,
                                      30 + offset, 420, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
        ShowWindow(window, demo.show);
        offset += 40;
        openWindows++;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

static int FilledListCount(HWND switcher)
{
    HWND list = GetDlgItem(switcher, 1);
    return list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

static int WaitForSwitcher()
{
    for (int i = 0; i < 200; i++) {
        HWND switcher = FindWindowA(SwitcherClass, nullptr);
        if (switcher && IsWindowVisible(switcher) && FilledListCount(switcher) > 0) {
            Sleep(300);   // let it finish painting before the screenshot
            return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "the switcher's window did not appear\n");
    return 1;
}

static int CloseSwitcher()
{
    HWND switcher = FindWindowA(SwitcherClass, nullptr);
    if (switcher)
        PostMessageA(switcher, WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && FindWindowA(SwitcherClass, nullptr); i++)
        Sleep(100);
    return FindWindowA(SwitcherClass, nullptr) ? 1 : 0;
}

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "open";
    if (!std::strcmp(mode, "wait"))
        return WaitForSwitcher();
    if (!std::strcmp(mode, "close"))
        return CloseSwitcher();
    return OpenDemoWindows();
}
