// What a key types in the keyboard layout in use, asked of the layout without typing anything.
#include <windows.h>

#include "ui/controls.h"

// From Windows 10 1607 on, ToUnicodeEx leaves the keyboard's state alone with this flag; before, the flag
// is ignored, and a dead key asked about is left pending, to be cleared below.
static const UINT KeepKeyboardState = 0x4;

// A dead key leaves its accent waiting for the next key, as if typed: a space takes it (the accent then
// types alone), which leaves nothing pending. A few turns at most, for a layout that chains dead keys.
static void ClearDeadKey(HKL layout)
{
    BYTE noKeys[256] = {};
    WCHAR ignored[8];
    UINT space = MapVirtualKeyExW(VK_SPACE, MAPVK_VK_TO_VSC, layout);
    for (int turn = 0; turn < 4; turn++)
        if (ToUnicodeEx(VK_SPACE, space, noKeys, ignored, 8, KeepKeyboardState, layout) >= 0)
            return;
}

// The generic keys are what a layout's modifiers are read from (AltGr is Ctrl+Alt to it); the left ones
// are set too, as a keyboard sets them.
std::u16string UiKeyText(uint32_t modifiers, int virtualKey)
{
    HKL layout = GetKeyboardLayout(0);
    BYTE keys[256] = {};
    if (modifiers & ModifierShift)
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    if (modifiers & ModifierCtrl)
        keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    if (modifiers & ModifierAlt)
        keys[VK_MENU] = keys[VK_LMENU] = 0x80;
    WCHAR text[8] = {};
    UINT scanCode = MapVirtualKeyExW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC, layout);
    int units = ToUnicodeEx(static_cast<UINT>(virtualKey), scanCode, keys, text, 8, KeepKeyboardState, layout);
    if (units < 0) {   // a dead key: its own character is in the buffer
        ClearDeadKey(layout);
        units = 1;
    }
    return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(units > 8 ? 8 : units));
}
