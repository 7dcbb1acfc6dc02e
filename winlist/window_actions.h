// What the program does to the listed windows.
#pragma once
#include "winlist/window_manager.h"

WindowHandle ActivateSelectedWindow();           // the handle switched to, or 0 when nothing was
void ShowSelectedWindow(ShowCommand command);
void CloseSelectedWindow();
void MinimizeAllListedWindows();
