// The popup menu of actions on the selected window: its items, their states, and the menu shown at the
// pointer.
#include "ui/win32/toolkit_win32.h"

static HMENU popupMenu;

bool UiCreatePopupMenu()
{
    popupMenu = CreatePopupMenu();
    return popupMenu != nullptr;
}

void UiAppendPopupItem(int command, const std::string& caption)
{
    AppendMenuA(popupMenu, MF_STRING, static_cast<UINT_PTR>(command), caption.c_str());
}

void UiSetPopupItemEnabled(int command, bool enabled)
{
    EnableMenuItem(popupMenu, static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// The item chosen is returned rather than posted, so that nothing posted by another program meanwhile can
// pass for it.
int UiTrackPopupMenu()
{
    POINT pointer;
    GetCursorPos(&pointer);
    SetForegroundWindow(mainWindow);
    return static_cast<int>(TrackPopupMenu(popupMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, pointer.x - 1, pointer.y - 1, 0,
                                           mainWindow, nullptr));
}

void ReleasePopupMenu()
{
    if (popupMenu)
        DestroyMenu(popupMenu);
    popupMenu = nullptr;
}
