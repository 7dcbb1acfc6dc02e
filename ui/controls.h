// What the logic needs of the user-interface toolkit: the main window, its controls, popup menu,
// shortcuts and event loop. Defined once for Win32 and once by the test desktop. Controls are known
// by their ControlId, menu items and shortcuts by their CommandId.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "winlist/window_manager.h"

// The main window's controls; each control's window identifier is its number.
enum ControlId : int {
    ListControl = 1,
    TextPageControl = 2,
    SwitchButton = 3,
    MinimizeAllButton = 4,
    CancelButton = 5,
};

// Virtual-key codes of the shortcuts and of the resident key, with Win32's values; a digit's and a
// letter's code is its own character's, '0' to '9' and 'A' to 'Z'.
enum VirtualKey : int {
    KeyReturn = 0x0D,
    KeyEscape = 0x1B,
    KeySpace = 0x20,
    Key0 = 0x30,
    KeyA = 0x41,
    KeyApps = 0x5D,
    KeyF1 = 0x70,
    KeyF5 = 0x74,
    KeyF10 = 0x79,
};

// The modifiers of the resident key, with Win32's MOD_* values.
enum HotkeyModifier : uint32_t {
    ModifierAlt = 0x1,
    ModifierCtrl = 0x2,
    ModifierShift = 0x4,
    ModifierWin = 0x8,
};

// What the event loop hands to the logic, one event at a time.
enum EventKind {
    EventControl,       // a control reported a click or another notification; carries its ControlId
    EventCommand,       // a popup item or a shortcut; carries its command number
    EventClose,         // the main window was asked to close
    EventActivate,      // the main window became active
    EventRightButton,   // a right-button press over any window of the program
    EventCharacter,     // a character typed while the list has the focus; carries its UTF-16 unit
    EventHotkey,        // the resident key was pressed, wherever the foreground is; its repeats are not presses
    EventLeft,          // another program's window took the foreground from the main window
    EventInput,         // a key no shortcut took (its virtual key), or a mouse button pressed (0), on the window
    EventModifiersReleased,   // none of the resident key's modifiers is held any more, while watched for
    EventEndSession,    // the session ends
    EventTray,          // the notification-area icon was used; carries its TrayAction
};
// Handles one event; true when the loop is to end.
using EventHandler = bool (*)(EventKind kind, int number);

struct Shortcut {
    int virtualKey;
    bool shift;     // Shift is part of the key; Ctrl and Alt never are
    int command;
};

void UiInitToolkit();                                     // common controls and the rich-edit library
WindowHandle UiFindRunningInstance();                    // the main window of an instance already running, or 0
void UiPostCommand(WindowHandle mainWindow, int command); // a command event for that window's loop, as a shortcut gives
// Lets that window's process take the foreground, as this one, just started by the user, may: brought
// back from hidden, a resident instance then brings its window forward itself.
void UiAllowForeground(WindowHandle mainWindow);
// Registers the class and opens the window centred, shown, or hidden for the resident mode.
bool UiOpenMainWindow(const std::string& title, bool shown);
WindowHandle UiMainWindow();                             // the program's own main window, or 0
// Creates the five controls, each attempted even when one before it failed; false when any failed.
bool UiCreateControls(const std::string& listHeading, const std::string& switchCaption,
                      const std::string& minimizeAllCaption, const std::string& cancelCaption);
bool UiCreatePopupMenu();
void UiAppendPopupItem(int command, const std::string& caption);
void UiSetPopupItemEnabled(int command, bool enabled);
// Takes the foreground and opens the menu at the pointer; returns once it has closed, with the command of
// the item chosen, or 0. The menu runs a loop of its own: events that reach the window meanwhile are
// handed to the handler as they come, before this returns.
int UiTrackPopupMenu();
void UiInstallShortcuts(const std::vector<Shortcut>& shortcuts);
// A message box with its OK button; its text shows in any script.
void UiShowErrorBox(const char16_t* title, const char16_t* text);
void UiRunEventLoop(EventHandler handler);                // returns once the handler asks to end
// Removes the notification-area icon, destroys the window, shortcuts and class; false when a thread of
// the toolkit did not stop in time.
bool UiReleaseUserInterface();

// The resident mode: its key, registered for the main window (without auto-repeat), the window hidden
// between uses, and its notification-area icon.
bool UiRegisterHotkey(uint32_t modifiers, int virtualKey);   // false when another program holds it
void UiUnregisterHotkey();
// What the key types with these modifiers held (Shift, Ctrl and Alt: Win is no part of a layout) in the
// keyboard layout in use on this thread: its UTF-16 units, a dead key's own character, or empty. Asked
// of the layout without typing anything: a dead key's accent is not left waiting.
std::u16string UiKeyText(uint32_t modifiers, int virtualKey);
bool UiMainWindowShown();
void UiShowMainWindow();                                  // shown, restored, active and the foreground window
void UiHideMainWindow();
bool UiHotkeyModifiersDown();                             // one of the key's modifiers is held now
// While on, EventModifiersReleased comes once none of the key's modifiers is held, read as each is let go
// with the window in front.
void UiWatchModifierRelease(bool watch);
// Its notification-area icon: the program's own at the small-icon size, with a tip of ANSI text, cut at a
// character boundary to what the tip holds. Kept by the toolkit, which adds it again when the taskbar
// is made anew, and removes it in UiReleaseUserInterface, whatever ends the program.
enum TrayAction : int {
    TrayClick = 1,   // a left click
    TrayMenu = 2,    // a right click, or the icon's context menu asked for
};
void UiAddTrayIcon(const std::string& tip);
void UiRemoveTrayIcon();
// The icon's menu at the pointer, its two items the first the default one, the window made the foreground
// one while it is open; returns once it has closed, events that reach the window meanwhile handed to the
// handler as they come. Closed without a choice while the window is hidden, the foreground goes back to
// the window that had it.
enum TrayChoice : int {
    TrayShowList = 1,
    TrayEnd = 2,
};
int UiTrackTrayMenu(const std::string& showCaption, const std::string& endCaption);   // a TrayChoice, or 0 for none

void UiEnableControl(int control, bool enabled);
void UiShowControl(int control, bool shown);
bool UiControlTakesTab(int control);                      // enabled, visible and a tab stop
void UiFocusControl(int control);                         // nothing while the window is hidden: it would activate it
int UiFocusedControl();                                   // number of the focused control, 0 for none
// The toolkit's own focus movement, portable so that both toolkits share it: the control Tab (or
// Shift+Tab) moves the focus to from this one, or 0.
int NextTabControl(int from, bool backwards);

void UiListBeginRebuild();                                // removes every item and holds repainting
void UiListAddItem(int index, const std::u16string& text, uint32_t data, int image);
void UiListEndRebuild();
void UiListSelect(int index);                             // only item index selected and focused, or none
int UiListSelected();                                     // first selected item, or -1
int UiListCount();
void UiSetListHeading(const std::u16string& heading);
uint32_t UiListData(int index);
std::u16string UiListText(int index);

// Replaces the whole text of the text page, which then shows from its first line, the caret before it.
void UiSetPageText(const std::u16string& text);
