// The walk over the desktop's top-level windows that fills the list, and the handle each item carries.
#pragma once
#include <string>
#include <vector>

#include "winlist/window_manager.h"

struct WindowEntry {
    WindowHandle handle;        // never 0
    std::u16string label;       // trimmed title and state word, UTF-16
    std::u16string searchText;  // the label folded for search, made when first searched
    int image = 0;              // its icon's image in the list, once found; until then the last walk's, or 0
    int item = -1;              // its item in the list; -1 while the search query leaves it out
    uint32_t thread = 0;        // the thread that owns it
    int program = -1;           // its program among the listed ones (window_programs.h); -1 for none known
};

// The windows of the last walk that passed the filter, topmost first: typing narrows the list to some
// of them without walking the windows again.
struct WalkRecord {
    std::vector<WindowEntry> windows;
    unsigned number;   // the walk whose icons are being found: those of an older one are dropped
};
extern WalkRecord LastWalk;

// Walks the windows and shows those that the search query finds, topmost first, item 0 selected; their
// icons follow, found off the message loop.
void RefreshWindowList();
// Shows the windows of the last walk that the search query finds, without walking again.
void ShowMatchingWindows();
WindowHandle SelectedWindowHandle();   // the handle stored with the selected item, or 0
// Selects the first item that is not this window's: item 0, or item 1 where item 0 is the window.
void SelectFirstWindowOtherThan(WindowHandle window);
void SelectNextItem();                 // one row down, from the last to the first
// The window a command acts on, with its label: the one the popup menu was opened for while the item
// chosen in it is handled, the selected one otherwise. A handle of 0 when there is none.
WindowEntry CommandTarget();
