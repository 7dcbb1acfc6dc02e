// The test desktop's definitions of the window-manager, toolkit and process calls.
#include "tests/fake_desktop.h"

#include <algorithm>
#include <cstring>

#include "app/process.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/main_window.h"
#include "winlist/window_icons.h"
#include "winlist/window_list.h"
#include "winlist/window_programs.h"

// Stands in for the window manager, the toolkit and the process calls, so the program's code can
// run in a test without a real desktop. The calls read and write one shared object, Desktop: a
// test fills it with windows, answers and failure flags, runs the code, then reads back the logs
// and counters. Show and close requests are only queued, and take effect at the next ProcSleep.
// Icon searches are queued too, and run when a test calls RunIconJob. ResetDesktop belongs before
// each case, since the state is global.
FakeDesktop Desktop;

// Resets the program's own global records along with Desktop, so no text, filter, hotkey or icon
// carries over into the next case. The handle counters inside WmOpenProcess and NewOwnIcon are
// local statics and keep counting, so a test should not expect exact values from them.
void ResetDesktop()
{
    Desktop = FakeDesktop();
    UiTexts = UiTextsRecord();
    StyleFilter = StyleFilterRecord();
    AppState = AppStateRecord();
    ResidentHotkey = HotkeyRecord();
    parameterEcho.clear();
    IconImages = IconImagesRecord();
    ListedPrograms = ListedProgramsRecord();
    LastWalk = WalkRecord();
}

// The handle is 0x100 plus the number of windows present: 0x100 for the first, 0x101 for the
// second. Use the returned reference at once, as a later add or destroy may move the elements it
// points into.
FakeWindow& AddWindow(const std::u16string& title, uint32_t style, uint32_t exStyle)
{
    WindowHandle handle = static_cast<WindowHandle>(0x100 + Desktop.windows.size());
    Desktop.windows.push_back({ handle, title, style, exStyle, 0, 0, 0, 0, 0 });
    // By default a window's process and thread ids equal its handle, so windows look like separate
    // programs. A test that wants two windows in one program overwrites these.
    Desktop.windows.back().process = Desktop.windows.back().thread = handle;
    return Desktop.windows.back();
}

FakeWindow& AddWindow(const std::string& title, uint32_t style, uint32_t exStyle)
{
    return AddWindow(WmFromAnsi(title), style, exStyle);
}

// Gives null for a handle that is unknown or already destroyed; callers turn that into zero, false
// or an empty text. The pointer goes stale once windows are added or removed.
static FakeWindow* Find(WindowHandle window)
{
    for (auto& w : Desktop.windows)
        if (w.handle == window)
            return &w;
    return nullptr;
}

// An unknown handle changes nothing. Requests still queued for the window stay in the queue, and
// ApplyRequest drops them when it no longer finds it.
void DestroyWindow(WindowHandle window)
{
    auto& w = Desktop.windows;
    w.erase(std::remove_if(w.begin(), w.end(), [&](const FakeWindow& f) { return f.handle == window; }), w.end());
}

// Goes through ToAnsi, so a character outside Windows-1252 reads as '?'. Compare such titles with
// ListTextsUtf16 instead.
std::vector<std::string> ListTexts()
{
    std::vector<std::string> texts;
    for (const auto& item : Desktop.items)
        texts.push_back(ToAnsi(item.text));
    return texts;
}

std::vector<std::u16string> ListTextsUtf16()
{
    std::vector<std::u16string> texts;
    for (const auto& item : Desktop.items)
        texts.push_back(item.text);
    return texts;
}

// ---- Windows-1252 ----

// The characters of the bytes 0x80 to 0x9F; the five bytes that stand for none keep their value.
static const char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80 to 0x9F need the table; elsewhere the byte equals its code point. So 0x80 gives
// U+20AC, while 0xE9 gives U+00E9.
static char16_t FromWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? Windows1252High[byte - 0x80] : static_cast<char16_t>(byte);
}

std::u16string WmFromAnsi(const std::string& text)
{
    std::u16string wide;
    for (char c : text)
        wide += FromWindows1252(static_cast<unsigned char>(c));
    return wide;
}

// Inverts FromWindows1252 by trying the 256 bytes. The mapping is one to one, so at most one byte
// matches: U+20AC gives 0x80. A unit that matches none leaves '?', and a surrogate pair therefore
// becomes two of them.
std::string ToAnsi(const std::u16string& text)
{
    std::string ansi;
    for (char16_t unit : text) {
        char byte = '?';
        for (int b = 0; b < 256; b++)
            if (FromWindows1252(static_cast<unsigned char>(b)) == unit)
                byte = static_cast<char>(b);
        ansi += byte;
    }
    return ansi;
}

// The window is asked for as hidden in resident mode, so a test sets that mode up before it calls
// this.
void OpenMainWindow()
{
    LoadDefaultTexts();
    SetDefaultFilter();
    CreateMainWindow(!ResidentMode());
}

// ---- window manager ----

std::vector<WindowHandle> WmTopLevelWindows()
{
    // Counted so that a test can tell how often the desktop was walked. The handles come back in
    // the order the windows were added.
    Desktop.snapshots++;
    std::vector<WindowHandle> windows;
    for (const auto& w : Desktop.windows)
        if (!w.child)
            windows.push_back(w.handle);
    return windows;
}

bool WmIsChildWindow(WindowHandle window)
{
    Desktop.childQueries++;
    const FakeWindow* w = Find(window);
    return w && w->child;
}

uint32_t WmWindowLong(WindowHandle window, WindowLong index)
{
    // Counted per index before the lookup, so reads of a window that is gone count as well.
    Desktop.longReads[index]++;
    const FakeWindow* w = Find(window);
    if (!w)
        return 0;
    switch (index) {
    case LongStyle:    return w->style;
    case LongExStyle:  return w->exStyle;
    case LongParent:   return w->parent;
    case LongId:       return w->id;
    case LongInstance: return w->instance;
    case LongUserData: return w->userData;
    case LongWndProc:  return w->wndProc;
    }
    return 0;
}

bool WmIsCloaked(WindowHandle window)
{
    Desktop.cloakQueries.push_back(window);
    const FakeWindow* w = Find(window);
    return w && w->cloaked;
}

void WmWindowText(WindowHandle window, char16_t* buffer, int count)
{
    Desktop.titleReads++;
    if (Desktop.onTitleRead)
        Desktop.onTitleRead(window);
    // Looked up only after the hook has run, because the hook may retitle or destroy this very
    // window; a pointer taken earlier could be stale.
    const FakeWindow* w = Find(window);
    // Leaves room for the terminator, so count must be at least 1. With count 4, "Notepad" is cut
    // to "Not" and four units are written.
    std::u16string title = w ? w->title.substr(0, count - 1) : std::u16string();
    std::copy(title.c_str(), title.c_str() + title.size() + 1, buffer);
}

// Lower-casing of ASCII, Latin-1, Greek and Cyrillic capitals, and the four of Windows-1252's 0x8A-0x9F.
std::u16string WmLowerCase(const std::u16string& text)
{
    std::u16string lower = text;
    for (char16_t& c : lower) {
        // In these ranges the small letter lies 0x20 higher: 0x41 becomes 0x61, 0x410 becomes
        // 0x430. 0xD7 is the multiplication sign and 0x3A2 is unassigned, so both are left alone.
        // Each unit maps to one unit, which keeps the length.
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
            (c >= 0x410 && c <= 0x42F))
            c += 0x20;
        else if (c >= 0x400 && c <= 0x40F)
            c += 0x50;
        else if (c == 0x160 || c == 0x152 || c == 0x17D)
            c += 1;
        else if (c == 0x178)
            c = 0xFF;
    }
    return lower;
}

void WmShow(WindowHandle window, ShowCommand command)
{
    Desktop.requests.push_back("show " + std::to_string(window) + " " + std::to_string(command));
    // The window's style stays as it was until ProcSleep, as with a real window whose thread has
    // yet to handle the request. Code that reads the state straight away sees the old one.
    Desktop.pendingRequests.push_back({ window, command });
}

// Only logged: Desktop.foreground does not follow, so a test sets it itself when the code is to
// see a change.
void WmSetForeground(WindowHandle window) { Desktop.requests.push_back("foreground " + std::to_string(window)); }
WindowHandle WmForegroundWindow() { return Desktop.foreground; }

bool WmIsShown(WindowHandle window)
{
    // The running instance is answered from its own flag before the window list is searched, so it
    // need not be added as a window.
    if (window == Desktop.runningInstance)
        return Desktop.runningInstanceShown;
    const FakeWindow* found = Find(window);
    return found && (found->style & StyleVisible);
}

void WmPostClose(WindowHandle window)
{
    Desktop.requests.push_back("close " + std::to_string(window));
    // PendingClose shares the queue's integer with the ShowCommand values, so it must differ from
    // them for ApplyRequest to tell them apart.
    Desktop.pendingRequests.push_back({ window, PendingClose });
}

// ---- icons ----

static const char* const IconKindNames[] = { "small", "big", "small2" };

bool WmMessageIcon(WindowHandle window, IconKind kind, uint32_t flags, int timeoutMs, IconHandle& icon)
{
    Desktop.iconRequests.push_back("message " + std::to_string(window) + " " + IconKindNames[kind] + " " +
                                   std::to_string(timeoutMs));
    Desktop.sendFlags.push_back(flags);
    const FakeWindow* w = Find(window);
    bool givenUp = w && w->hung && (flags & SendAbortIfHung);
    bool answers = w && !w->hung && w->answerMs <= timeoutMs;
    // Adds up the time a real call would have blocked, without waiting. With a timeout of 100, a
    // window answering in 30 adds 30, one needing 200 adds 100 and fails. A hung window adds 0 if
    // the flags hold SendAbortIfHung, else the full 100.
    Desktop.iconWaitMs += givenUp ? 0 : answers ? w->answerMs : timeoutMs;
    icon = answers ? w->messageIcons[kind] : 0;
    // True means the window answered, even if its icon is 0; false means no answer came in time.
    return answers;
}

IconHandle WmClassIcon(WindowHandle window, bool small)
{
    Desktop.iconRequests.push_back("class " + std::to_string(window) + (small ? " small" : " big"));
    const FakeWindow* w = Find(window);
    return w ? w->classIcons[small ? 0 : 1] : 0;
}

WindowOwner WmWindowOwner(WindowHandle window)
{
    Desktop.ownerReads++;
    const FakeWindow* w = Find(window);
    return w ? WindowOwner{ w->process, w->thread } : WindowOwner{ 0, 0 };
}

// ---- programs ----

ProcessHandle WmOpenProcess(uint32_t process)
{
    static ProcessHandle last = 0x5000;
    Desktop.processRequests.push_back("open " + std::to_string(process));
    const std::vector<uint32_t>& refused = Desktop.unopenable;
    // A refused process gives 0 and opens nothing, though the attempt stays in the log.
    if (std::find(refused.begin(), refused.end(), process) != refused.end())
        return 0;
    Desktop.openProcesses[last += 4] = process;
    return last;
}

void WmCloseProcess(ProcessHandle process)
{
    auto open = Desktop.openProcesses.find(process);
    // A handle that was never opened, or was closed before, is counted rather than ignored, so a
    // double close shows up. What remains in openProcesses at the end was leaked.
    if (open == Desktop.openProcesses.end()) {
        Desktop.strayProcessCloses++;
        return;
    }
    Desktop.processRequests.push_back("close " + std::to_string(open->second));
    Desktop.openProcesses.erase(open);
}

int WmProcessImagePath(ProcessHandle process, char16_t (&path)[PathUnits])
{
    auto open = Desktop.openProcesses.find(process);
    uint32_t id = open == Desktop.openProcesses.end() ? 0 : open->second;
    Desktop.processRequests.push_back("path " + std::to_string(id));
    auto found = Desktop.processPaths.find(id);
    // An unknown handle has id 0, and the test on id keeps it from matching any path. The result
    // is then an empty text and length 0.
    std::u16string known = found == Desktop.processPaths.end() || !id ? std::u16string() : found->second;
    std::copy(known.c_str(), known.c_str() + known.size() + 1, path);
    return static_cast<int>(known.size());
}

int WmRedirectedWindowsFolder(char16_t (&folder)[PathUnits])
{
    const std::u16string& known = Desktop.redirectedWindowsFolder;
    std::copy(known.c_str(), known.c_str() + known.size() + 1, folder);
    return static_cast<int>(known.size());
}

// Makes a new handle for each call, even for the same picture. Ownership is tracked by the handle,
// while tests compare the identity behind it.
static IconHandle NewOwnIcon(IconHandle identity)
{
    static IconHandle last = 0x70000;
    Desktop.ownIcons[++last] = identity;
    return last;
}

bool WmFileStamp(const char16_t* file, FileStamp& stamp)
{
    auto found = Desktop.fileStamps.find(file);
    // A file without a stamp gets zeros and still counts as read.
    stamp = found == Desktop.fileStamps.end() ? FileStamp{ 0, 0 } : found->second;
    return true;
}

IconHandle WmFileIcon(const char16_t* file)
{
    std::u16string path = file;
    Desktop.iconRequests.push_back("file " + ToAnsi(path));
    auto found = Desktop.fileIcons.find(path);
    IconHandle icon = found == Desktop.fileIcons.end() ? 0 : NewOwnIcon(found->second);
    // Runs after the handle has been tied to its picture, so a test can change the file here and
    // the caller still holds the old icon.
    if (Desktop.afterFileIconRead)
        Desktop.afterFileIconRead(path);
    return icon;
}

static IconHandle IdentityOf(IconHandle icon)
{
    // Own handles resolve to their picture first, then foreign ones that a test has mapped; any
    // other handle is its own identity.
    auto own = Desktop.ownIcons.find(icon);
    if (own != Desktop.ownIcons.end())
        return own->second;
    auto foreign = Desktop.foreignIcons.find(icon);
    return foreign == Desktop.foreignIcons.end() ? icon : foreign->second;
}

static void ReleaseIcon(IconHandle icon)
{
    // Erasing nothing means the icon was not made by NewOwnIcon or was already released, and the
    // handle is recorded as a foreign release.
    if (!Desktop.ownIcons.erase(icon))
        Desktop.foreignReleases.push_back(icon);
}

void RunIconJob(const FakeIconJob& job)
{
    // A copy, so the job stays as it was queued and can be run again.
    IconWalk search = job.search;
    for (size_t position = 0; position < job.windows.size(); position++) {
        FoundIcon found = job.finder(search, position);
        // Delivery comes before the release: UiAddListImage and UiReplaceListImage look up the
        // picture through ownIcons, and after the release they would store the bare handle
        // instead.
        job.arrived(job.walk, position, found.key, found.icon);
        if (found.ours)
            ReleaseIcon(found.icon);
    }
}

// With no job queued the index wraps round and at() throws, which fails the test instead of
// reading out of bounds.
void RunLastIconJob() { RunIconJob(Desktop.iconJobs.at(Desktop.iconJobs.size() - 1)); }

IconHandle ShownIcon(int item) { return Desktop.images.at(Desktop.items.at(item).image); }

// What a window's thread does with a request once it gets to it.
static void ApplyRequest(WindowHandle window, int request)
{
    FakeWindow* w = Find(window);
    if (!w)
        return;
    // Both bits are cleared before one is set, so a maximized window that is minimized ends up
    // with StyleMinimize alone.
    const uint32_t states = StyleMinimize | StyleMaximize;
    switch (request) {
    case PendingClose:   if (!w->refusesClose) DestroyWindow(window); break;
    case ShowHide:       w->style &= ~StyleVisible; break;
    case ShowMinimize:   w->style = (w->style & ~states) | StyleMinimize; break;
    case ShowRestore:    w->style &= ~states; break;
    case ShowMaximized:  w->style = (w->style & ~states) | StyleMaximize; break;
    }
}

// ---- process ----

void ProcRestrictLibrarySearch() { Desktop.setupLog.push_back("restrict library search"); }

uintptr_t ProcOpenMutex(const char*)
{
    Desktop.handleLog.push_back("open");
    // 7 here and 8 from ProcCreateMutex differ so that "close 7" and "close 8" in the log show
    // which handle was closed.
    return Desktop.mutexExists ? 7 : 0;
}

uintptr_t ProcCreateMutex(const char*, bool& existed)
{
    Desktop.handleLog.push_back("create");
    existed = !Desktop.failMutex && Desktop.mutexCreatedExisting;
    return Desktop.failMutex ? 0 : 8;
}

void ProcCloseHandle(uintptr_t handle) { Desktop.handleLog.push_back("close " + std::to_string(handle)); }
std::string ProcCommandLine() { return Desktop.commandLine; }
void ProcSleep(int milliseconds)
{
    Desktop.sleptMilliseconds += milliseconds;
    std::vector<std::pair<WindowHandle, int>> arrived;
    // No time passes; any call, whatever its length, delivers the queued requests in order.
    // Swapping empties the queue first, so none is applied twice.
    arrived.swap(Desktop.pendingRequests);
    for (const auto& request : arrived)
        ApplyRequest(request.first, request.second);
}
// Returns to its caller, unlike a real exit, so the code after the call still runs in a test.
void ProcExit(bool threadsStopped)
{
    Desktop.exits++;
    Desktop.exitedAtOnce = !threadsStopped;
}

// ---- toolkit ----

void UiInitToolkit() { Desktop.setupLog.push_back("init toolkit"); }
WindowHandle UiFindRunningInstance() { return Desktop.runningInstance; }

void UiPostCommand(WindowHandle mainWindow, int command)
{
    Desktop.requests.push_back("command " + std::to_string(mainWindow) + " " + std::to_string(command));
}

void UiAllowForeground(WindowHandle mainWindow) { Desktop.requests.push_back("allow foreground " + std::to_string(mainWindow)); }

bool UiOpenMainWindow(const std::string& title, bool shown)
{
    Desktop.mainTitle = title;
    Desktop.mainWindowOpen = !Desktop.failMainWindow;
    Desktop.mainWindowShown = Desktop.mainWindowOpen && shown;
    return Desktop.mainWindowOpen;
}

WindowHandle UiMainWindow() { return Desktop.mainWindowOpen ? Desktop.mainWindow : 0; }

bool UiRegisterHotkey(uint32_t modifiers, int virtualKey)
{
    Desktop.handleLog.push_back("register hotkey");
    // The attempt is already logged, but a refused combination leaves the recorded modifiers and
    // key as they were.
    if (Desktop.hotkeyTaken)
        return false;
    Desktop.hotkeyModifiers = modifiers;
    Desktop.hotkeyKey = virtualKey;
    return true;
}

void UiUnregisterHotkey() { Desktop.handleLog.push_back("unregister hotkey"); }

std::u16string UiKeyText(uint32_t modifiers, int virtualKey)
{
    // The Win modifier is masked out, so keyTexts entries must be written without it: Win+Ctrl+A
    // is looked up as Ctrl+A.
    auto typed = Desktop.keyTexts.find({ modifiers & ~ModifierWin, virtualKey });
    return typed == Desktop.keyTexts.end() ? std::u16string() : typed->second;
}

bool UiMainWindowShown() { return Desktop.mainWindowShown; }

void UiShowMainWindow()
{
    Desktop.mainWindowShown = true;
    Desktop.windowLog.push_back("shown");
}

void UiHideMainWindow()
{
    Desktop.mainWindowShown = false;
    Desktop.windowLog.push_back("hidden");
}

bool UiHotkeyModifiersDown() { return Desktop.modifiersDown; }

void UiWatchModifierRelease(bool watch)
{
    // Only a change is logged, so repeating the same call adds no entry.
    if (watch != Desktop.watchingModifiers)
        Desktop.windowLog.push_back(watch ? "watch modifiers" : "stop watching modifiers");
    Desktop.watchingModifiers = watch;
}

void UiAddTrayIcon(const std::string& tip)
{
    Desktop.trayIconShown = true;
    Desktop.trayTip = tip;
    Desktop.trayLog.push_back("added " + tip);
}

void UiRemoveTrayIcon()
{
    if (Desktop.trayIconShown)
        Desktop.trayLog.push_back("removed");
    Desktop.trayIconShown = false;
}

int UiTrackTrayMenu(const std::string& showCaption, const std::string& endCaption)
{
    Desktop.trayLog.push_back("menu " + showCaption + "|" + endCaption);
    return Desktop.trayMenuChoice;
}

bool UiCreateControls(const std::string& listHeading, const std::string& switchCaption,
                      const std::string& minimizeAllCaption, const std::string& cancelCaption)
{
    Desktop.listHeading = WmFromAnsi(listHeading);
    Desktop.buttonCaptions = { switchCaption, minimizeAllCaption, cancelCaption };
    // Relies on the control ids running without a gap from ListControl to CancelButton.
    for (int c = ListControl; c <= CancelButton; c++)
        Desktop.enabled[c] = Desktop.visible[c] = true;
    return !Desktop.failControls;
}

bool UiCreatePopupMenu() { return !Desktop.failPopupMenu; }
void UiAppendPopupItem(int command, const std::string& caption) { Desktop.popupItems.push_back({ command, caption }); }
void UiSetPopupItemEnabled(int command, bool enabled) { Desktop.popupItemEnabled[command] = enabled; }
int UiTrackPopupMenu()
{
    Desktop.popupShown++;
    // The hook runs before the choice is read, so it can change the desktop under the open menu
    // and also decide what is chosen.
    if (Desktop.whilePopupOpen)
        Desktop.whilePopupOpen();
    return Desktop.popupChoice;
}
void UiInstallShortcuts(const std::vector<Shortcut>& shortcuts) { Desktop.shortcuts = shortcuts; }

void UiShowErrorBox(const char16_t* title, const char16_t* text)
{
    Desktop.handleLog.push_back("error box");
    Desktop.errorTitle = ToAnsi(title);
    Desktop.errorText = ToAnsi(text);
    Desktop.errorTextUtf16 = text;
}

// Feeds the events in order until the handler returns true, or returns when they run out. The
// handler must not add to Desktop.events, which is being iterated.
void UiRunEventLoop(EventHandler handler)
{
    for (const auto& event : Desktop.events)
        if (handler(event.first, event.second))
            return;
}

bool UiReleaseUserInterface()
{
    UiRemoveTrayIcon();
    Desktop.released = true;
    return !Desktop.workerAtWork;
}

void UiEnableControl(int control, bool enabled) { Desktop.enabled[control] = enabled; }
void UiShowControl(int control, bool shown) { Desktop.visible[control] = shown; }
bool UiControlTakesTab(int control) { return Desktop.enabled[control] && Desktop.visible[control]; }
void UiFocusControl(int control)
{
    // Focus in an open but hidden main window is ignored and not logged. Before any main window is
    // open, the request is accepted.
    if (Desktop.mainWindowOpen && !Desktop.mainWindowShown)
        return;
    Desktop.focus = control;
    Desktop.windowLog.push_back("focus " + std::to_string(control));
}
int UiFocusedControl() { return Desktop.focus; }

void UiListBeginRebuild()
{
    Desktop.windowLog.push_back("rebuilt");
    Desktop.items.clear();
    Desktop.selected = -1;
}

void UiListAddItem(int index, const std::u16string& text, uint32_t data, int image)
{
    Desktop.items.insert(Desktop.items.begin() + index, { text, data, image });
}

void UiListEndRebuild() {}

void UiListSelect(int index)
{
    // An index outside the list clears the selection: with three items, 3 and -1 both give -1.
    Desktop.selected = index >= 0 && index < static_cast<int>(Desktop.items.size()) ? index : -1;
}

int UiListSelected() { return Desktop.selected; }
int UiListCount() { return static_cast<int>(Desktop.items.size()); }
void UiSetListHeading(const std::u16string& heading) { Desktop.listHeading = heading; }
uint32_t UiListData(int index) { return Desktop.items.at(index).data; }
std::u16string UiListText(int index) { return Desktop.items.at(index).text; }

void UiSetPageText(const std::u16string& text)
{
    Desktop.pageTextUtf16 = text;
    Desktop.pageText = ToAnsi(text);
}

void UiQueueIconSearch(unsigned walk, IconWalk& windows, IconFinder finder, IconArrival arrived)
{
    std::vector<WindowHandle> handles;
    for (const IconWindow& window : windows.windows)
        handles.push_back(window.window);
    // Nothing is searched here. The job keeps copies of the handles and the search, and the number
    // of items listed at this moment, until a test runs it.
    Desktop.iconJobs.push_back({ walk, handles, windows, finder, arrived, Desktop.items.size() });
}

// Only counted: queued jobs stay runnable, so a test can deliver icons late, from a walk already
// cancelled.
void UiCancelIconSearch() { Desktop.iconJobsStopped++; }

int UiAddListImage(IconHandle icon)
{
    Desktop.images.push_back(IdentityOf(icon));
    Desktop.imageCopies++;
    return static_cast<int>(Desktop.images.size()) - 1;
}

// One empty image remains at index 0, so the first icon added afterwards gets index 1.
void UiResetListImages() { Desktop.images = { 0 }; }

bool UiReplaceListImage(int image, IconHandle icon)
{
    Desktop.images.at(image) = IdentityOf(icon);
    Desktop.imageCopies++;
    return true;
}
void UiListSetImage(int index, int image) { Desktop.items.at(index).image = image; }
