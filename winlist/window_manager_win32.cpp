// Win32 definitions of the window-manager calls.
#include <windows.h>

#include "winlist/window_manager.h"

#include "app/process.h"

static_assert(LongStyle == GWL_STYLE && LongExStyle == GWL_EXSTYLE && LongParent == GWL_HWNDPARENT &&
              LongId == GWL_ID && LongInstance == GWL_HINSTANCE && LongUserData == GWL_USERDATA &&
              LongWndProc == GWL_WNDPROC, "window long indexes");
static_assert(ShowHide == SW_HIDE && ShowMaximized == SW_SHOWMAXIMIZED && ShowMinimize == SW_MINIMIZE &&
              ShowRestore == SW_RESTORE, "show commands");
static_assert(StyleVisible == WS_VISIBLE && StyleMinimize == WS_MINIMIZE && StyleMaximize == WS_MAXIMIZE &&
              StyleMinimizeBox == WS_MINIMIZEBOX && StyleMaximizeBox == WS_MAXIMIZEBOX &&
              StyleThickFrame == WS_THICKFRAME && ExStyleToolWindow == WS_EX_TOOLWINDOW, "style bits");

static HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window)); }
static WindowHandle Handle(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(window)); }

WindowHandle WmTopWindow() { return Handle(FindWindowA(nullptr, nullptr)); }
WindowHandle WmNextWindow(WindowHandle window) { return Handle(GetWindow(Hwnd(window), GW_HWNDNEXT)); }
uint32_t WmWindowLong(WindowHandle window, WindowLong index) { return static_cast<uint32_t>(GetWindowLongA(Hwnd(window), index)); }
void WmWindowText(WindowHandle window, char* buffer, int count) { GetWindowTextA(Hwnd(window), buffer, count); }
void WmShow(WindowHandle window, ShowCommand command) { ShowWindowAsync(Hwnd(window), command); }
void WmSetForeground(WindowHandle window) { SetForegroundWindow(Hwnd(window)); }
void WmPostClose(WindowHandle window) { PostMessageA(Hwnd(window), WM_CLOSE, 0, 0); }

std::string WmLowerCase(const std::string& text)
{
    std::string lower = text;
    if (!lower.empty())
        CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
    return lower;
}

// dwmapi.dll is loaded once, on first use, rather than imported: the exe still starts where it is missing.
using DwmGetWindowAttributeCall = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
static const DWORD DwmCloakedAttribute = 14;   // DWMWA_CLOAKED, Windows 8 on; earlier systems answer an error

static DwmGetWindowAttributeCall DwmGetWindowAttributeEntry()
{
    static bool loaded;
    static DwmGetWindowAttributeCall entry;
    if (loaded)
        return entry;
    loaded = true;
    // By full path: a dwmapi.dll planted beside the portable exe (a Downloads folder) is never loaded.
    if (HMODULE dwmapi = reinterpret_cast<HMODULE>(ProcLoadSystemLibrary("dwmapi.dll"))) {
        FARPROC found = GetProcAddress(dwmapi, "DwmGetWindowAttribute");
        entry = reinterpret_cast<DwmGetWindowAttributeCall>(reinterpret_cast<void*>(found));
    }
    return entry;
}

bool WmIsCloaked(WindowHandle window)
{
    DwmGetWindowAttributeCall getAttribute = DwmGetWindowAttributeEntry();
    DWORD cloaked = 0;
    return getAttribute && getAttribute(Hwnd(window), DwmCloakedAttribute, &cloaked, sizeof cloaked) == S_OK && cloaked;
}
