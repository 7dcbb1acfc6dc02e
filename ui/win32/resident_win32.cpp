// The resident mode's Win32 side: its key registered for the main window, and the window shown and
// hidden between uses.
#include "ui/win32/toolkit_win32.h"

static_assert(ModifierAlt == MOD_ALT && ModifierCtrl == MOD_CONTROL && ModifierShift == MOD_SHIFT &&
              ModifierWin == MOD_WIN, "hotkey modifiers");

static const int HotkeyId = 1;
// Held down, the key calls the window up once, not again with each repeat (Windows 7 on).
static const UINT NoRepeat = 0x4000;   // MOD_NOREPEAT, which the headers define only when built for Windows 7

bool UiRegisterHotkey(uint32_t modifiers, int virtualKey)
{
    return RegisterHotKey(mainWindow, HotkeyId, modifiers | NoRepeat, static_cast<UINT>(virtualKey));
}

void UiUnregisterHotkey() { UnregisterHotKey(mainWindow, HotkeyId); }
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
