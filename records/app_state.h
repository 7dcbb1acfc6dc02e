// The process-wide flags and handles that every layer reads.
#pragma once
#include <cstdint>
#include <string>

#include "winlist/window_manager.h"

// Where the use of the window stands; app/use.cpp alone moves it.
enum UseState : int {
    UseOngoing,    // the window is shown for the user (or is about to be, at start)
    UseOver,       // the use has ended and the program stays, its window hidden until the key brings the next
    ProgramOver,   // the program is to end: the loop stops after the event
};

struct AppStateRecord {
    UseState use;
    uintptr_t instanceMutex;             // the named mutex marking the running instance
    bool listPageActive;                 // the list page is shown, not the text page
    WindowHandle programManagerWindow;   // last window met whose lower-cased title is "program manager"
    // The window the popup menu was opened for and its label then, set only while the item chosen in it is
    // handled: that item acts on it, even when the list was rebuilt meanwhile; every other command acts on
    // the selected window.
    WindowHandle popupWindow;
    std::u16string popupLabel;
    std::u16string searchQuery;          // typed on the list page: the list shows only the windows it finds
};
extern AppStateRecord AppState;
