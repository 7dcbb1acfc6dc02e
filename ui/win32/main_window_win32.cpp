// The main window: its class with the program's icon, its size and place, and its window procedure,
// which hands each message on as one event.
#include "ui/win32/toolkit_win32.h"

#include <algorithm>

#include "ui/program_icon.h"

const char MainWindowClass[] = "BrindelleWindow";
HWND mainWindow;

// The layout in pixels at 96 DPI; every figure is scaled by the screen's DPI, read once when the window
// opens, as the DEFAULT_GUI_FONT that the controls use grows with it too.
static const int ClientWidth = 600, ClientHeight = 400;
static int screenDpi = 96;
int Scaled(int pixels) { return MulDiv(pixels, screenDpi, 96); }
static const DWORD MainWindowStyle = WS_CAPTION | WS_SYSMENU;

static LRESULT OnMainCommand(WPARAM wParam, LPARAM lParam)
{
    return Report(lParam ? EventControl : EventCommand, LOWORD(wParam));
}

// Under Wine, a foreground taken away and handed back before this thread has handled the loss reaches
// it as no change: no message at all, the window not activated again and the focus left where it was.
static LRESULT OnMainActivate(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        return DefWindowProcA(window, WM_ACTIVATE, wParam, lParam);
    return Report(EventActivate, 0);
}

static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:  return OnMainCommand(wParam, lParam);
    case WM_CLOSE:    return Report(EventClose, 0);
    case WM_ACTIVATE: return OnMainActivate(window, wParam, lParam);
    case WM_HOTKEY:   return OnHotkey(wParam, lParam);
    case WM_NOTIFY:   return OnListNotify(window, wParam, lParam);
    case WM_TIMER:    return OnIconTimer();
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// At the system's size for it, which grows with the DPI, so that the image drawn for that size is taken
// and none is scaled from another.
static HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(BRINDELLE_ICON), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

bool UiOpenMainWindow(const std::string& title, bool shown)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, SM_CXICON, SM_CYICON);         // Alt+Tab
    windowClass.hIconSm = ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);   // the caption
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = MainWindowClass;
    RegisterClassExA(&windowClass);

    HDC screen = GetDC(nullptr);
    screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT frame = { 0, 0, Scaled(ClientWidth), Scaled(ClientHeight) };
    AdjustWindowRectEx(&frame, MainWindowStyle, FALSE, 0);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int width = std::min(static_cast<int>(frame.right - frame.left), screenWidth);
    int height = std::min(static_cast<int>(frame.bottom - frame.top), screenHeight);
    mainWindow = CreateWindowExA(0, MainWindowClass, title.c_str(), MainWindowStyle, (screenWidth - width) / 2,
                                 (screenHeight - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
    if (!mainWindow)
        return false;
    if (shown)
        ShowWindow(mainWindow, SW_SHOWNORMAL);
    return true;
}

WindowHandle UiMainWindow() { return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(mainWindow)); }

void ReleaseMainWindow()
{
    if (mainWindow)
        DestroyWindow(mainWindow);
    UnregisterClassA(MainWindowClass, GetModuleHandleA(nullptr));
    mainWindow = nullptr;
    ForgetControls();
}
