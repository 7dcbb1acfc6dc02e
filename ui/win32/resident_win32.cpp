// The resident mode's Win32 side: its key registered for the main window, and the window shown and
// hidden between uses.
#include "ui/win32/toolkit_win32.h"

static_assert(ModifierAlt == MOD_ALT && ModifierCtrl == MOD_CONTROL && ModifierShift == MOD_SHIFT &&
              ModifierWin == MOD_WIN, "hotkey modifiers");

static const int HotkeyId = 1;
// Held down, the key calls the window up once, not again with each repeat (Windows 7 on).
static const UINT NoRepeat = 0x4000;   // MOD_NOREPEAT, which the headers define only when built for Windows 7

static struct {
    bool registered;
    UINT modifiers, key;
} hotkey;

bool UiRegisterHotkey(uint32_t modifiers, int virtualKey)
{
    hotkey.registered = RegisterHotKey(mainWindow, HotkeyId, modifiers | NoRepeat, static_cast<UINT>(virtualKey));
    hotkey.modifiers = modifiers;
    hotkey.key = static_cast<UINT>(virtualKey);
    return hotkey.registered;
}

void UiUnregisterHotkey()
{
    UnregisterHotKey(mainWindow, HotkeyId);
    hotkey.registered = false;
}

// Any program can post WM_HOTKEY, with any id and key data: only the program's own id with its own
// combination, the modifiers in the low word and the key in the high one as the system gives them, is
// the key.
static bool OwnHotkey(WPARAM id, LPARAM keys)
{
    return hotkey.registered && id == HotkeyId && LOWORD(keys) == hotkey.modifiers && HIWORD(keys) == hotkey.key;
}

// The key's messages already waiting are taken with it as one press, so that a flood of them, which
// another program can post, walks the windows once.
LRESULT OnHotkey(WPARAM id, LPARAM keys)
{
    if (!OwnHotkey(id, keys))
        return 0;
    MSG waiting;
    while (PeekMessageW(&waiting, mainWindow, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
    }
    return Report(EventHotkey, 0);
}
bool UiMainWindowShown() { return IsWindowVisible(mainWindow); }

// A process that has received its own hotkey, or been allowed by the one started to bring it back, may
// take the foreground.
void UiShowMainWindow()
{
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    SetForegroundWindow(mainWindow);
}

// A control drawn hot under the pointer (a button, the list's heading) has asked to be told when the
// pointer leaves it. Windows tells it once its window hides; Wine, which still finds the control under a
// pointer that rests where it was, keeps asking whether it has left, every 10 ms for a button, for as
// long as the window stays hidden. So the hide tells the control itself and ends the tracking.
static void EndPointerTracking()
{
    TRACKMOUSEEVENT tracking = { sizeof tracking, TME_QUERY, nullptr, 0 };
    if (!TrackMouseEvent(&tracking) || !tracking.hwndTrack || !(tracking.dwFlags & (TME_HOVER | TME_LEAVE)))
        return;
    HWND control = tracking.hwndTrack;
    if (control != mainWindow && !IsChild(mainWindow, control))
        return;
    DWORD tracked = tracking.dwFlags;
    tracking.dwFlags = TME_CANCEL | (tracked & (TME_HOVER | TME_LEAVE | TME_NONCLIENT));
    TrackMouseEvent(&tracking);
    if (tracked & TME_LEAVE)
        SendMessageA(control, tracked & TME_NONCLIENT ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// A hidden window waits without any timer: the pointer's tracking ends, and what is left to find of the
// icons is dropped (a hidden list needs none; the next walk finds them anew).
void UiHideMainWindow()
{
    ShowWindow(mainWindow, SW_HIDE);
    EndPointerTracking();
    DropIcons();
}
