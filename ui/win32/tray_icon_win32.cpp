// The resident mode's notification-area icon: shell32.dll loaded for it alone, the icon added, added
// again when the taskbar is made anew and removed at the end; its clicks, and its menu.
#include "ui/win32/toolkit_win32.h"

#include <shellapi.h>

#include "winlist/system_library.h"

static const UINT TrayIconId = 1;
static const size_t TipUnits = sizeof(NOTIFYICONDATAW::szTip) / sizeof(WCHAR);   // with the closing NUL

static struct {
    BOOL(WINAPI* notify)(DWORD, PNOTIFYICONDATAW);   // Shell_NotifyIconW, found when the icon is first added
    UINT taskbarCreated;                             // broadcast by a taskbar made anew; 0 before the first icon
    NOTIFYICONDATAW* data;                           // while the icon is wanted: added, and added again by a new taskbar
} tray;

// Loaded only when the icon is first added: a start without it loads no more than before, and the exe
// imports nothing more.
static bool FindNotifyCall()
{
    if (tray.notify)
        return true;
    HMODULE shell = reinterpret_cast<HMODULE>(LoadSystemLibrary("shell32.dll"));
    if (shell)
        tray.notify = reinterpret_cast<decltype(tray.notify)>(
            reinterpret_cast<void*>(GetProcAddress(shell, "Shell_NotifyIconW")));
    return tray.notify != nullptr;
}

// The icon's data is allocated rather than static, which would put a kilobyte of zeros into the exe. The
// tip is the ANSI text in UTF-16, cut to what it holds, never between the two halves of a pair.
void UiAddTrayIcon(const std::string& tip)
{
    UiRemoveTrayIcon();
    if (!FindNotifyCall())
        return;
    tray.taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    NOTIFYICONDATAW* data = tray.data = new NOTIFYICONDATAW();
    data->cbSize = sizeof *data;
    data->hWnd = mainWindow;
    data->uID = TrayIconId;
    data->uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data->uCallbackMessage = TrayCallbackMessage;
    data->hIcon = ProgramIcon(GetModuleHandleA(nullptr), SM_CXSMICON, SM_CYSMICON);
    std::u16string wide = WmFromAnsi(tip);
    size_t kept = wide.size() < TipUnits ? wide.size() : TipUnits - 1;
    if (kept < wide.size() && IS_HIGH_SURROGATE(wide[kept - 1]))
        kept--;
    wide.copy(reinterpret_cast<char16_t*>(data->szTip), kept);
    // At logon the taskbar may not be there yet: its broadcast, once it is, adds the icon.
    tray.notify(NIM_ADD, data);
}

void UiRemoveTrayIcon()
{
    if (!tray.data)
        return;
    tray.notify(NIM_DELETE, tray.data);
    DestroyIcon(tray.data->hIcon);
    delete tray.data;
    tray.data = nullptr;
}

bool TaskbarCreated(UINT message) { return tray.taskbarCreated && message == tray.taskbarCreated; }

// A taskbar made anew (Explorer restarted) holds none of the icons of the one before.
LRESULT OnTaskbarCreated()
{
    if (tray.data)
        tray.notify(NIM_ADD, tray.data);
    return 0;
}

// The icon added without a version gets the mouse's messages alone: a click is one left release, a right
// release is the menu (asked for with the keyboard too), and no other notice doubles them.
LRESULT OnTrayCallback(WPARAM id, LPARAM mouse)
{
    if (!tray.data || id != TrayIconId)
        return 0;
    if (mouse == WM_LBUTTONUP)
        return Report(EventTray, TrayClick);
    if (mouse == WM_RBUTTONUP)
        return Report(EventTray, TrayMenu);
    return 0;
}

// A notification icon's menu closes on a click elsewhere only when its window is the foreground one, and
// the message posted after it lets the next click reach where it was aimed. Closed without a choice while
// the window is hidden, the menu hands the foreground back to the window it took it from, so that no
// hidden window is left in front to take the keys.
int UiTrackTrayMenu(const std::string& showCaption, const std::string& endCaption)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    AppendMenuA(menu, MF_STRING, TrayShowList, showCaption.c_str());
    AppendMenuA(menu, MF_STRING, TrayEnd, endCaption.c_str());
    SetMenuDefaultItem(menu, TrayShowList, FALSE);
    POINT pointer;
    GetCursorPos(&pointer);
    HWND before = GetForegroundWindow();
    SetForegroundWindow(mainWindow);
    int choice = static_cast<int>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, pointer.x, pointer.y, 0, mainWindow, nullptr));
    PostMessageA(mainWindow, WM_NULL, 0, 0);
    DestroyMenu(menu);
    if (!choice && before && before != mainWindow && !IsWindowVisible(mainWindow))
        SetForegroundWindow(before);
    return choice;
}
