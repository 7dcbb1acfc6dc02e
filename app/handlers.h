// The event dispatch and the two handlers that turn user input into actions.
#pragma once

enum EventKind {
    EventControl,       // a control reported a click or another notification; carries its ControlId
    EventCommand,       // a popup item or a shortcut; carries its CommandId
    EventClose,         // the main window was asked to close
    EventActivate,      // the main window became active
    EventRightButton,   // a right-button press over any window of the program
};

void HandleEvent(EventKind kind, int number);
void OnButton(int control);
void OnCommand(int command);
