// The main window: command numbers, page switch, popup menu and shortcuts.
#pragma once
#include <string>

#include "winlist/window_manager.h"

// Popup items and shortcuts, as the command handler receives them.
enum CommandId : int {
    CmdPopupMenu = 2,
    CmdSwitch = 3,
    CmdEscape = 4,
    CmdInfo = 5,
    CmdRefresh = 6,
    CmdHelp = 7,
    CmdMinimize = 8,
    CmdRestore = 9,
    CmdMaximize = 10,
    CmdClose = 11,
    CmdBroughtBack = 12,   // posted by a second start: the search is cleared and the list refreshed
};

enum Page : bool { ListPage = false, TextPage = true };

// Shown at once, or hidden for the resident mode; false only after the failure path ran ExitProgram.
bool CreateMainWindow(bool shown);
void ShowPage(Page page);
// The page's controls alone, the focus left where it is: a hidden window must not take the activation
// that the focus brings; the focus follows the page when the window is next activated.
void SwitchPage(Page page);
// What the user chose in the popup menu, with the window it was opened for and its label then: the item
// acts on that window, whatever the list holds by the time it is handled. A command of 0 when the menu
// was not shown or closed without a choice.
struct PopupChoice {
    int command;
    WindowHandle window;
    std::u16string label;
};
PopupChoice ShowPopupMenu();
void ShowSearchHeading();   // the list's heading, followed by the search query while there is one
