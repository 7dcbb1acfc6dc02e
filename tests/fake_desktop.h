// The test desktop: one record of windows, controls and requests that stands in for Win32.
// Each test starts from ResetDesktop().
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "winlist/window_manager.h"

struct FakeWindow {
    WindowHandle handle;
    std::u16string title;
    uint32_t style;
    uint32_t exStyle;
    uint32_t parent, id, instance, userData, wndProc;
    bool refusesClose = false;                    // answers a close request without closing
    bool cloaked = false;                         // kept visible but not drawn by the desktop window manager
    bool child = false;                           // made a child of another program's window since
};

struct FakeItem {
    std::u16string text;
    uint32_t data;
};

struct FakeDesktop {
    std::vector<FakeWindow> windows;                  // Z order, topmost first
    std::vector<std::string> requests;                // "show H N", "foreground H", "close H", "command H N", in call order
    std::function<void(WindowHandle)> onTitleRead;    // runs inside a walk, to change the desktop under it
    int snapshots = 0;                                // WmTopLevelWindows calls
    int childQueries = 0;                             // WmIsChildWindow calls
    int titleReads = 0;                               // WmWindowText calls
    std::map<int, int> longReads;                     // WmWindowLong calls by index
    std::vector<WindowHandle> cloakQueries;           // WmIsCloaked calls, in call order
    // Show and close requests reach a window's own thread later: they take effect once time passes.
    std::vector<std::pair<WindowHandle, int>> pendingRequests;   // a ShowCommand, or PendingClose
    std::string commandLine = "brindelle.exe";

    // process
    std::vector<std::string> setupLog;                // "restrict library search", "init toolkit", in call order
    bool mutexExists = false, failMutex = false;
    bool mutexCreatedExisting = false;                // another instance created it between open and create
    std::vector<std::string> handleLog;               // "open", "create", "close"
    int sleptMilliseconds = 0, exits = 0;

    // toolkit
    bool failMainWindow = false, failControls = false, failPopupMenu = false;
    bool mainWindowOpen = false, released = false;
    WindowHandle runningInstance = 0;
    std::string mainTitle, errorTitle, errorText;
    std::u16string listHeading;
    std::vector<std::string> buttonCaptions;
    std::vector<std::pair<int, std::string>> popupItems;
    std::map<int, bool> popupItemEnabled;
    int popupShown = 0;
    bool popupCancelled = false;                      // the menu closes without a choice
    std::vector<Shortcut> shortcuts;
    bool enabled[6] = {}, visible[6] = {};
    int focus = 0;
    std::vector<FakeItem> items;
    int selected = -1;
    std::u16string pageTextUtf16;
    std::string pageText;                             // as another program reads it as ANSI
    std::vector<std::pair<EventKind, int>> events;    // what the loop delivers, in order
};

extern FakeDesktop Desktop;
constexpr int PendingClose = -1;

// Clears the desktop and every process-wide record of the program.
void ResetDesktop();
// Adds a window at the bottom of the Z order; handles count up from 0x100.
FakeWindow& AddWindow(const std::u16string& title, uint32_t style = 0x10000000, uint32_t exStyle = 0);
// A window whose title is given as Windows-1252 bytes.
FakeWindow& AddWindow(const std::string& title, uint32_t style = 0x10000000, uint32_t exStyle = 0);
// The test desktop's ANSI code page is Windows-1252: a unit it cannot hold reads as "?", as a program
// that asks for ANSI text is given it.
std::string ToAnsi(const std::u16string& text);
void DestroyWindow(WindowHandle window);
// The list as another program reads it as ANSI: each item's text.
std::vector<std::string> ListTexts();
std::vector<std::u16string> ListTextsUtf16();   // as the user sees it
// Opens the main window with its controls on the list page, as start-up leaves it.
void OpenMainWindow();
