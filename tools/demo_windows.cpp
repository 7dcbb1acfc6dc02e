// A few ordinary windows to switch between, for the demo run and its screenshot, and the steps that run
// waits for: `demo_windows open` starts one program for each window, a copy of itself with an icon of
// the window's own colour (the switcher shows each program file's icon), and waits until they are
// closed; `wait` returns once the switcher's window shows a filled list with its icons; `close` asks the
// switcher to close and waits until it has gone.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static const char SwitcherClass[] = "BrindelleWindow";

// Titles in several scripts, as a desktop has them: the list shows each one's own characters. (No emoji:
// Wine draws a character beyond the BMP as two empty boxes, whatever the font.)
static const struct {
    const wchar_t* title;
    int show;
    COLORREF colour;   // of its program's icon
} DemoWindows[] = {
    /* title                                                                   show              icon */
    { L"Notes - courses.txt",                                                  SW_SHOWNORMAL,    RGB(230, 180, 30) },
    { L"Calculatrice",                                                         SW_SHOWNORMAL,    RGB(90, 100, 120) },
    { L"Terminal - ~/projets",                                                 SW_SHOWMAXIMIZED, RGB(40, 40, 40) },
    { L"Lecteur de musique",                                                   SW_SHOWMINIMIZED, RGB(200, 60, 120) },
    { L"\u25CF Discussion \u2014 \u65E5\u672C\u8A9E \u041F\u0440\u0438\u0432\u0435\u0442 caf\u00E9",          SW_SHOWNORMAL,    RGB(40, 160, 90) },
    { L"Courrier - Bo\u00EEte de r\u00E9ception",                              SW_SHOWNORMAL,    RGB(30, 110, 210) },
};
static const int DemoCount = sizeof DemoWindows / sizeof DemoWindows[0];

// ---- an icon for each demo program ----

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, zero;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct IconGroup {   // RT_GROUP_ICON with two images
    WORD reserved, type, count;
    IconGroupEntry entries[2];
};
#pragma pack(pop)

static BYTE Darker(BYTE value) { return static_cast<BYTE>(value * 2 / 3); }

// A small window drawn in the colour: a frame a shade darker, a light pane below its title band, every
// pixel opaque (32 bits a pixel with alpha; the header's height counts the mask too).
static std::vector<BYTE> DemoIconImage(int size, COLORREF colour)
{
    BITMAPINFOHEADER header = { sizeof header, size, size * 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    std::vector<BYTE> image(reinterpret_cast<BYTE*>(&header), reinterpret_cast<BYTE*>(&header) + sizeof header);
    int band = size / 4, edge = size / 16;
    for (int row = size - 1; row >= 0; row--)   // bottom-up
        for (int x = 0; x < size; x++) {
            bool frame = x <= edge || x >= size - 1 - edge || row <= edge || row >= size - 1 - edge;
            bool pane = !frame && row > band + edge;
            BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
            if (frame)
                r = Darker(r), g = Darker(g), b = Darker(b);
            else if (pane)
                r = g = b = 245;
            image.insert(image.end(), { b, g, r, 255 });
        }
    image.resize(image.size() + (size + 31) / 32 * 4 * size, 0);
    return image;
}

// A copy of this program with the icon, in the temporary folder; empty when it cannot be made.
static std::string MakeDemoProgram(int index)
{
    char self[MAX_PATH], temp[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + "brindelle-demo-" + std::to_string(index) + ".exe";
    if (!CopyFileA(self, path.c_str(), FALSE))
        return {};
    std::vector<BYTE> small = DemoIconImage(16, DemoWindows[index].colour), big = DemoIconImage(32, DemoWindows[index].colour);
    IconGroup group = { 0, 1, 2, { { 16, 16, 0, 0, 1, 32, static_cast<DWORD>(small.size()), 1 },
                                   { 32, 32, 0, 0, 1, 32, static_cast<DWORD>(big.size()), 2 } } };
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    bool written = update &&
                   UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(1), 0, small.data(), static_cast<DWORD>(small.size())) &&
                   UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(2), 0, big.data(), static_cast<DWORD>(big.size())) &&
                   UpdateResourceA(update, RT_GROUP_ICON, MAKEINTRESOURCEA(1), 0, &group, sizeof group);
    if (!update || !EndUpdateResourceA(update, !written) || !written)
        return {};
    return path;
}

// ---- the demo windows ----

static LRESULT CALLBACK DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// One demo window, in a program of its own.
static int OpenDemoWindow(int index)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DemoProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(windowClass.hInstance, MAKEINTRESOURCEA(1));   // its own, in its caption too
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"BrindelleDemo";
    RegisterClassW(&windowClass);
    int offset = 40 * index;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, DemoWindows[index].title, WS_OVERLAPPEDWINDOW,
                                  40 + offset, 30 + offset, 420, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, DemoWindows[index].show);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

// Starts the demo programs one after the other, each once the one before shows its window, so that they
// stack in order, and waits until they have all ended.
static int OpenDemoWindows()
{
    HANDLE programs[DemoCount];
    int started = 0;
    for (int index = 0; index < DemoCount; index++) {
        std::string path = MakeDemoProgram(index);
        std::string line = "\"" + path + "\" one " + std::to_string(index);
        STARTUPINFOA startup = { sizeof startup };
        PROCESS_INFORMATION process;
        if (path.empty() || !CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            std::fprintf(stderr, "demo program %d did not start\n", index);
            continue;
        }
        CloseHandle(process.hThread);
        programs[started++] = process.hProcess;
        for (int i = 0; i < 100 && !FindWindowW(L"BrindelleDemo", DemoWindows[index].title); i++)
            Sleep(50);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    if (started)
        WaitForMultipleObjects(started, programs, TRUE, INFINITE);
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
        if (switcher && IsWindowVisible(switcher) && FilledListCount(switcher) > 0 &&
            GetPropA(switcher, "BrindelleIconsShown")) {
            Sleep(300);   // let it finish painting its icons before the screenshot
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
    if (!std::strcmp(mode, "one") && argc > 2)
        return OpenDemoWindow(std::atoi(argv[2]) % DemoCount);
    return OpenDemoWindows();
}
