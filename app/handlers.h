// The event dispatch and the two handlers that turn user input into actions.
#pragma once
#include "ui/controls.h"

#include <cstddef>

#include "winlist/window_search.h"

// Characters typed while the popup menu is open wait for it to close, up to a query's worth and more.
const size_t HeldCharacterLimit = MaxQueryCharacters + 64;

bool HandleEvent(EventKind kind, int number);   // true once an event has asked the program to end
void OnButton(int control);
void OnCommand(int command);
