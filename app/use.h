// What begins and ends a use of the window. In the resident mode a use ends with the window hidden and
// the program waiting for its key; otherwise the program ends with it.
#pragma once

bool WindowStartsHidden();   // the resident mode: the window opens hidden and its key is registered
void BeginFirstUse();        // once the window is open: its list filled and focused, or the key waited for
bool UseIsOver();            // nothing more is done for the use that ended: held events, the menu's choice
bool ProgramIsOver();
void EndProgram();           // whatever the mode
void SessionEnds();          // the program ends at once

// What ends a use.
void EndUse();               // minimize all, cancel, Escape
void SwitchAndEndUse();      // the switch: only on the list page with a window selected
void CloseRequested();       // the close box, Alt+F4, another program's close request
void WindowLeft();           // another program's window took the foreground

// What brings the window back.
void KeyPressed();           // the resident key: calls the window up, or steps down the list shown
void BroughtBack();          // a second start's request: the search cleared and the list walked anew

// Switching on release (Switch=OnRelease).
void ModifiersReleased();
void UserActed(int virtualKey);   // a key no shortcut took, or a mouse button (0), on the window

// The notification-area icon's TrayAction: a click, or its menu and the item chosen there.
void TrayIconUsed(int action);
