// What a key types in the keyboard layout in use, asked of the layout without typing anything.
#include <windows.h>

#include "ui/controls.h"

// From Windows 10 1607 on, ToUnicode leaves the keyboard's state alone with this flag; before, the flag is
// ignored, and a dead key asked about is left pending, to be cleared below.
static const UINT KeepKeyboardState = 0x4;
// The layout translates by the virtual key; of the scan code only the bit of a released key counts.
static const UINT KeyDown = 0;

// ToUnicode asks the thread's own layout. A layout reads its modifiers from the generic keys: AltGr is
// Ctrl+Alt to it. A dead key leaves its accent waiting for the next key, as if typed; a space takes it
// (the accent then types alone), which leaves nothing pending, in a few turns at most for a layout that
// chains dead keys.
std::u16string UiKeyText(uint32_t modifiers, int virtualKey)
{
    BYTE keys[256] = {};
    keys[VK_SHIFT] = modifiers & ModifierShift ? 0x80 : 0;
    keys[VK_CONTROL] = modifiers & ModifierCtrl ? 0x80 : 0;
    keys[VK_MENU] = modifiers & ModifierAlt ? 0x80 : 0;
    WCHAR text[8];
    int units = ToUnicode(static_cast<UINT>(virtualKey), KeyDown, keys, text, 8, KeepKeyboardState);
    if (units < 0) {   // a dead key: its own character is in the buffer
        keys[VK_SHIFT] = keys[VK_CONTROL] = keys[VK_MENU] = 0;
        WCHAR ignored[8];
        for (int turn = 0; turn < 4 && ToUnicode(VK_SPACE, KeyDown, keys, ignored, 8, KeepKeyboardState) < 0; turn++) {
        }
        units = 1;
    }
    return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(units));
}
