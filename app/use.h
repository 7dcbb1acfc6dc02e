// What begins and ends a use of the window. In the resident mode a use ends with the window hidden and
// the program waiting for its key; otherwise the program ends with it.
#pragma once

bool WindowStartsHidden();   // the resident mode: the window opens hidden and its key is registered
void BeginFirstUse();        // once the window is open: its list filled and focused, or the key waited for
void EndUse();               // a switch, minimize all, cancel, Escape
void EndProgram();           // whatever the mode
bool UseIsOver();            // nothing more is done for the use that ended: held events, the menu's choice
bool ProgramIsOver();
// A second start's request, or the key: the search cleared and the list walked anew, the window shown.
void BringBack();
