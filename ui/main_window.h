// The main window: control and command numbers, page switch, popup menu and shortcuts.
#pragma once
#include "winlist/window_manager.h"

enum ControlId : int {
    ListControl = 1,
    TextPageControl = 2,
    SwitchButton = 3,
    MinimizeAllButton = 4,
    CancelButton = 5,
};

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
};

// Virtual-key codes of the shortcuts, with Win32's values.
enum VirtualKey : int {
    KeyTab = 0x09,
    KeyReturn = 0x0D,
    KeyEscape = 0x1B,
    KeyApps = 0x5D,
    KeyF1 = 0x70,
    KeyF5 = 0x74,
    KeyF10 = 0x79,
};

enum Page : bool { ListPage = false, TextPage = true };

bool CreateMainWindow();                         // false only after the failure path ran ExitProgram
void ShowPage(Page page);
void ShowPopupMenu();
WindowHandle SelectedWindowHandle();
int NextTabControl(int from, bool backwards);    // the control Tab or Shift+Tab moves the focus to, or 0
