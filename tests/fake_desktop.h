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
#include "ui/list_icons.h"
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
    uint32_t process = 0, thread = 0;             // AddWindow gives each window a program of its own
    IconHandle messageIcons[3] = {};              // what WM_GETICON answers, by IconKind
    int answerMs = 0;                             // how long it takes to answer WM_GETICON
    bool hung = false;                            // its thread takes no messages, and the system knows it
    IconHandle classIcons[2] = {};                // its class's small icon, then its big one
};

struct FakeItem {
    std::u16string text;
    uint32_t data;
    int image;
};

// What UiQueueIconSearch was handed: one walk's windows, for RunIconJob to find their icons as the worker does.
struct FakeIconJob {
    unsigned walk;
    std::vector<WindowHandle> windows;            // the search's windows' handles, topmost first
    IconWalk search;
    IconFinder finder;
    IconArrival arrived;
    size_t itemsWhenAsked;                        // the list's items at the call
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
    // "open", "create", "close N" (the mutex), "register hotkey", "unregister hotkey", "error box", in call order
    std::vector<std::string> handleLog;
    int sleptMilliseconds = 0, exits = 0;
    bool exitedAtOnce = false;                        // ended without the libraries' clean-up
    bool workerAtWork = false;                        // the toolkit's worker does not stop when asked

    // toolkit
    bool failMainWindow = false, failControls = false, failPopupMenu = false;
    bool mainWindowOpen = false, released = false;
    // the resident mode
    bool mainWindowShown = false;
    bool hotkeyTaken = false;                         // another program holds the combination
    bool modifiersDown = false;                       // one of the key's modifiers is held
    bool watchingModifiers = false;                   // for their release
    WindowHandle foreground = 0;                      // the foreground window
    uint32_t hotkeyModifiers = 0;                     // the combination last registered, with its key
    int hotkeyKey = 0;
    // The keyboard layout: what a key types with modifiers held (Shift, Ctrl, Alt); absent: nothing.
    std::map<std::pair<uint32_t, int>, std::u16string> keyTexts;
    // "shown", "hidden", "rebuilt", "focus N", "watch modifiers", "stop watching modifiers", in call order
    std::vector<std::string> windowLog;
    // the notification-area icon
    bool trayIconShown = false;
    std::string trayTip;                              // the tip it was last added with
    std::vector<std::string> trayLog;                 // "added TIP", "removed", "menu SHOW|END", in call order
    int trayMenuChoice = 0;                           // what the icon's menu returns: TrayShowList, TrayEnd or 0
    WindowHandle runningInstance = 0;
    bool runningInstanceShown = true;                 // false: it is resident and waits hidden
    WindowHandle mainWindow = 0x9000;                 // the program's own, once open
    std::string mainTitle, errorTitle, errorText;     // the error box's text as ANSI
    std::u16string errorTextUtf16;                    // and as it shows
    std::u16string listHeading;
    std::vector<std::string> buttonCaptions;
    std::vector<std::pair<int, std::string>> popupItems;
    std::map<int, bool> popupItemEnabled;
    int popupShown = 0;
    int popupChoice = 0;                              // the command of the item chosen; 0: closed without one
    std::function<void()> whilePopupOpen;             // runs while the menu is open, as messages arrive then
    std::vector<Shortcut> shortcuts;
    bool enabled[6] = {}, visible[6] = {};
    int focus = 0;
    std::vector<FakeItem> items;
    int selected = -1;
    std::u16string pageTextUtf16;
    std::string pageText;                             // as another program reads it as ANSI
    std::vector<std::pair<EventKind, int>> events;    // what the loop delivers, in order

    // programs
    std::map<uint32_t, std::u16string> processPaths;  // each process's program file; a process not in it has none
    std::vector<uint32_t> unopenable;                 // processes that cannot be opened (another user's)
    std::map<ProcessHandle, uint32_t> openProcesses;  // the program's open process handles, and their processes
    int strayProcessCloses = 0;                       // handles closed that were not open
    std::vector<std::string> processRequests;         // "open P", "path P", "close P", in call order
    std::u16string redirectedWindowsFolder;           // set for a 32-bit program on 64-bit Windows
    int ownerReads = 0;                               // WmWindowOwner calls

    // icons
    std::map<std::u16string, IconHandle> fileIcons;   // the icon each file holds (its identity: each read is a new copy)
    std::map<std::u16string, FileStamp> fileStamps;   // each file's last-write time and size; {0, 0} for one not in it
    std::function<void(const std::u16string&)> afterFileIconRead;   // runs once a file's icon is read, to replace the file
    std::map<IconHandle, IconHandle> foreignIcons;    // the icon another program's handle names now; one not in it, itself
    std::vector<std::string> iconRequests;            // "message H KIND MS", "class H small|big", "path P", "file F", in call order
    int iconWaitMs = 0;                               // how long WM_GETICON kept the worker waiting, all told
    std::vector<uint32_t> sendFlags;                  // each question's SendFlag bits, in call order
    std::map<IconHandle, IconHandle> ownIcons;        // icons of the program's own, alive: each one's identity
    std::vector<IconHandle> foreignReleases;          // icons of other programs released: never allowed
    std::vector<IconHandle> images = { 0 };           // the list's images, as the identities of the icons; 0 the default
    int imageCopies = 0;                              // icons copied into the images, added or over one
    std::vector<FakeIconJob> iconJobs;
    int iconJobsStopped = 0;                          // UiCancelIconSearch calls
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
// Finds the icons of a job's windows as the toolkit's worker does and hands each over; one read from a
// file is released after its arrival.
void RunIconJob(const FakeIconJob& job);
void RunLastIconJob();
IconHandle ShownIcon(int item);                   // the identity of the icon the item shows; 0 the default
