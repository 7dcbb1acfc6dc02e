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

// A hidden list needs no icons: what is left to find of them is dropped, so that nothing runs while the
// window waits; the next walk finds them anew.
void UiHideMainWindow()
{
    ShowWindow(mainWindow, SW_HIDE);
    DropIcons();
}
