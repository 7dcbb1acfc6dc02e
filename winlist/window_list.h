// The walk over the desktop's top-level windows that fills the list, and the handle each item carries.
#pragma once
#include <string>

#include "winlist/window_manager.h"

struct WindowEntry {
    WindowHandle handle;   // never 0
    std::u16string label;  // trimmed title and state word, UTF-16
};

void RefreshWindowList();
WindowHandle SelectedWindowHandle();   // the handle stored with the selected item, or 0
// The window a popup item acts on, with its label: the one the menu was opened for, taken once; the
// selected one for a command that came from elsewhere. A handle of 0 when there is none.
WindowEntry TakePopupWindow();
