// The event dispatch and the two handlers that turn user input into actions.
#pragma once
#include "ui/controls.h"

bool HandleEvent(EventKind kind, int number);   // true once an event has asked the program to end
void OnButton(int control);
void OnCommand(int command);
