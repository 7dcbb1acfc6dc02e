// The end-to-end harness: start brindelle.exe for real, watch and drive its windows from outside, and
// open fixture windows for it to list. Every wait polls a condition against a deadline.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// ---- the program's fixed names and numbers, as seen from outside ----

extern const char MainWindowClass[];   // "BrindelleWindow"
extern const char MutexName[];         // "Brindelle"
enum ControlIds { ListId = 1, TextPageId = 2, SwitchId = 3, MinimizeAllId = 4, CancelId = 5 };
// The command numbers of the popup menu's items, which WM_COMMAND carries (F5 sends the refresh).
enum CommandIds { InfoCommand = 5, RefreshCommand = 6, MinimizeCommand = 8, RestoreCommand = 9, MaximizeCommand = 10,
                  CloseCommand = 11 };
// The notification-area icon of the resident mode, by its window and this id, and its menu's items' ids.
enum TrayIds { TrayIconId = 1, TrayShowItem = 1, TrayEndItem = 2 };
// The popup menu's items top to bottom.
const UINT PopupCommands[] = { MinimizeCommand, RestoreCommand, MaximizeCommand, CloseCommand, RefreshCommand,
                               InfoCommand };
int PopupPosition(UINT command);   // in the popup menu, 1 for the first

// "0x1234ABCD": styles compared as texts read better in a failure message than as decimals.
std::string Hex(uint32_t value);

// ---- tables of cases ----

// Names each case of a parameterised suite after its row's name, written as an identifier: the case
// shows as Prefix/Suite.Case/Name. Each row type has its PrintTo too, so that gtest prints that name.
struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};

// ---- waiting ----

const DWORD DefaultTimeoutMs = 10000;   // long enough for a loaded machine; a passing wait returns at once

// Polls until the condition holds or the deadline passes, pumping the driver's own messages meanwhile.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = DefaultTimeoutMs);

void PumpMessages();   // the driver's own queue: probe replies, WinEvents, fixtures' owner messages

// ---- the program under test ----

struct LaunchOptions {
    std::string parameters;     // appended after the quoted exe path, exactly as given
    std::string commandLine;    // when set, the whole command line instead (for unquoted paths and the like)
    std::string exePath;        // when set, this exe instead of brindelle.exe
    bool suspended = false;     // created suspended; ResumeThread(program.info.hThread) lets it run
};

// A started process. Ended (TerminateProcess) when it goes out of scope still running, so no case
// leaks a program into the next.
struct Program {
    PROCESS_INFORMATION info = {};
    std::string commandLine;
    HWND main = nullptr;        // its main window, once WaitForMainWindow found it
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();
};

void SetExePath(const std::string& path);   // from the driver's --exe option
const std::string& ExePath();
std::string DriverDirectory();              // where the driver and its probe DLL lie

// Starts the program with CreateProcessA; fails the calling case when it cannot start.
testing::AssertionResult Launch(Program& program, const LaunchOptions& options = {});
testing::AssertionResult Launch(Program& program, const std::string& parameters);
bool IsRunning(const Program& program);
// The program's main window (class BrindelleWindow, this process), visible.
testing::AssertionResult WaitForMainWindow(Program& program, DWORD timeoutMs = DefaultTimeoutMs);
// Main window shown, start-up finished (the thread waits for input) and the list control focused.
testing::AssertionResult WaitUntilReady(Program& program, DWORD timeoutMs = DefaultTimeoutMs);
// Both: started, then ready; most cases begin so.
testing::AssertionResult LaunchReady(Program& program, const LaunchOptions& options = {});
testing::AssertionResult LaunchReady(Program& program, const std::string& parameters);
// The process ended within the deadline with this exit code.
testing::AssertionResult WaitForExit(Program& program, DWORD expectedCode = 0, DWORD timeoutMs = DefaultTimeoutMs);
// Ended and its mutex given up: OpenMutexA("Brindelle") finds nothing.
testing::AssertionResult EndedCleanly(Program& program, DWORD timeoutMs = DefaultTimeoutMs);
void EndProgram(Program& program);          // TerminateProcess when still running, then wait
// The full paths of the modules loaded in the program's process, as Windows lists them.
testing::AssertionResult LoadedModules(const Program& program, std::vector<std::string>& paths);
// ---- the resident mode ----

// Four empty groups and an empty fifth, then "Hotkey=" and the combination as written.
std::string ResidentParameters(const std::string& combination);
// Started, its main window created, start-up finished (the thread waits for input, its key registered),
// no error box, and the window hidden.
testing::AssertionResult WaitUntilResident(Program& program, DWORD timeoutMs = DefaultTimeoutMs);
testing::AssertionResult LaunchResident(Program& program, const std::string& combination);
// The window shown, the foreground window, its list focused and, unless it lists nothing, the first
// window other than the one that was in front when the key was pressed selected (item 0 for a second
// start, which gives none): called up.
testing::AssertionResult WaitUntilCalledUp(const Program& program, HWND front = nullptr, DWORD timeoutMs = DefaultTimeoutMs);
// The window hidden and the program still running: a use ended.
testing::AssertionResult WaitUntilHidden(const Program& program, DWORD timeoutMs = DefaultTimeoutMs);
// The CPU time every thread of the process has used, kernel and user, in 100 ns units. Wine answers
// GetProcessTimes on another process with the caller's own times, so the threads are added up.
uint64_t ProcessCpuTime(const Program& program);
// Its private bytes (under Wine, which leaves PrivateUsage at 0 for another process, PagefileUsage:
// the private, anonymous memory).
size_t PrivateBytes(const Program& program);

// Ends every brindelle process of the desktop that an earlier, crashed run may have left; with
// helpersToo, the window hosts too (whose windows every walk would read), which no case shares with the
// next but which a driver run that was killed leaves behind.
void EndStrayPrograms(bool helpersToo = false);
// What a run of the driver starts from, whatever the run before left: no stray program or window host,
// and the pointer off the place where the program's window opens, on no control of it.
void StartFromACleanDesktop();
bool MutexExists();
// The mutex exists and another process owns it: a wait on it times out.
bool MutexHeldElsewhere();

// A copy of brindelle.exe under another name, with a load order of its own for some libraries. Wine
// refuses those of MakeExeWithout (e.g. {"riched20", "riched32"}, so that the program's window creation
// fails for real). MakeExeBesideStubs puts the stub DLL (planted_stub.cpp) beside the copy, in a directory
// of its own, under each name given, and has Wine take a DLL beside the exe first for those names, as
// Windows does for any library that is not one of its known DLLs; it refuses the one refused. Removed,
// with its Wine key, the stubs, their markers and the directory, when it goes out of scope: declare it
// before the Program that runs it.
struct ExeCopy {
    std::string directory;               // its own, or empty for the temp directory
    std::string path;
    std::string appKey;
    std::vector<std::string> planted;    // the stubs' paths
    ExeCopy(const ExeCopy&) = delete;
    ExeCopy& operator=(const ExeCopy&) = delete;
    ExeCopy() = default;
    ~ExeCopy();
};
testing::AssertionResult MakeExeWithout(ExeCopy& exe, const char* name, std::initializer_list<const char*> libraries);
testing::AssertionResult MakeExeBesideStubs(ExeCopy& exe, const char* name, std::initializer_list<const char*> libraries,
                                            const char* refused = nullptr);
std::string StubPath(const ExeCopy& exe, const char* library);   // beside the copy: <directory>\<library>.dll
bool StubLoaded(const ExeCopy& exe, const char* library);        // its marker exists: a process loaded it
bool StubResident(const ExeCopy& exe, const Program& program);   // one of the stubs is among the program's modules
// Writes the replacement, of the same length, over the one place where the copy holds the text; fails
// where the text is not there exactly once.
testing::AssertionResult ReplaceInExe(const ExeCopy& exe, const std::string& text, const std::string& replacement);

// ---- reading windows ----

std::string WindowText(HWND window);         // WM_GETTEXT, bytes as the window gives them
std::string ClassOf(HWND window);
DWORD StyleOf(HWND window);
DWORD ExStyleOf(HWND window);
int IdOf(HWND window);
DWORD ProcessOf(HWND window);
RECT ClientRectOf(HWND window);
RECT WindowRectOf(HWND window);
RECT RectInParent(HWND child);               // the child's outer rectangle in its parent's client coordinates
HWND Control(const Program& program, int id);
std::vector<HWND> TopLevelWindows(DWORD processId, const char* className = nullptr);
HWND FocusedWindow(const Program& program);  // the keyboard focus of the program's thread, or 0
int FocusedControlId(const Program& program); // its control id when it is a child of the main window, else 0

std::wstring Utf16(const std::string& ansi);      // MultiByteToWideChar(CP_ACP)
std::string Printable(const std::wstring& text);  // "\"text\"" with \uXXXX for all but printable ASCII, for messages

// List-view content, read across processes through memory allocated in the owner.
struct ListItem {
    std::string text;
    uint32_t data = 0;     // lParam
    UINT state = 0;        // LVIS_SELECTED, LVIS_FOCUSED
    int image = 0;         // iImage: its window's icon in the list's images
};
std::vector<ListItem> ListItems(HWND list);
std::vector<std::wstring> ListTextsUtf16(HWND list);   // each item's text read as UTF-16 (LVM_GETITEMTEXTW)
std::wstring ListHeadingUtf16(HWND list);               // the first column's heading read as UTF-16
int ListSelectedIndex(HWND list);            // LVM_GETNEXTITEM with LVNI_SELECTED, -1 for none
int IndexOf(const std::vector<ListItem>& items, HWND window);   // the item whose data is its handle, or -1
std::string Labels(const std::vector<ListItem>& items);         // "[label] [label] ", for failure messages
// Waits until the list shows the window with this label (with no label: does not list it) and has
// item 0 selected, as every rebuild leaves it.
testing::AssertionResult WaitForRebuiltList(HWND list, HWND window, const std::string* label);
struct ListColumn {
    std::string heading;
    int width = 0;
    int format = 0;
    bool exists = false;
};
ListColumn ListColumnAt(HWND list, int index);
int ListColumnCount(HWND list);
// The heading as the screen shows it once painted, read at mid-height from 8 pixels inside the column's
// right end to the list's client edge, with the pointer moved off it: the column's own divider is the
// one line there, and the area past the column up to the list's edge is plain. Fails too when that area
// does not exist (the column fills the list) or cannot be read (another window over it).
testing::AssertionResult HeadingEndsWithTheColumn(HWND list);

// Read inside the program's own process by the probe DLL (a message hook): what Wine does not carry
// across processes.
struct MenuItem {
    UINT id = 0;
    UINT state = 0;        // MFS_GRAYED, MFS_CHECKED...
    UINT type = 0;         // MFT_STRING, MFT_SEPARATOR...
    std::string text;
};
bool ReadPopupMenu(HWND menuWindow, std::vector<MenuItem>& items);   // a "#32768" window's items
// Wine's rich edit answers WM_GETFONT with 0 even in its own process; its default character format
// shows the font it was given.
struct FontReading {
    uint32_t font = 0;           // WM_GETFONT of the control
    uint32_t stockGuiFont = 0;   // GetStockObject(DEFAULT_GUI_FONT) in the same process
    std::string stockFace;       // the stock font's face and height in twips
    int stockTwips = 0;
    bool richEdit = false;       // the class is a rich edit's; then its default character format:
    std::string charFormatFace;
    int charFormatTwips = 0;
    int dpi = 0;                 // the screen's, as the program sees it
    SIZE text = {};              // the control's text measured with its font
    SIZE client = {};
};
bool ReadControlFont(HWND control, FontReading& reading);
// The messages a window's thread takes from its queue (posted, input, timers), counted inside its process
// from WatchMessages on, until the watch goes out of scope.
struct MessageWatch {
    HHOOK hook = nullptr;
    MessageWatch() = default;
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;
    ~MessageWatch();
};
testing::AssertionResult WatchMessages(MessageWatch& watch, HWND window);
bool MessagesTaken(HWND window, uint32_t& taken);
bool CharactersTaken(HWND window, uint32_t& taken);   // the WM_CHAR messages among them
bool KeyUpsTaken(HWND window, WORD virtualKey, uint32_t& taken);   // the releases of the key among them
// The window that the thread of this one tracks the pointer for (TrackMouseEvent: its leave or hover,
// as a button drawn hot does), null where none, and the tracking's TME_ flags.
bool PointerTracking(HWND window, HWND& tracked, uint32_t& flags);
// What the heaps of the window's process hand out, in bytes and blocks, walked inside the process.
bool HeapInUse(HWND window, uint64_t& bytes, uint32_t& blocks);
// The control's text, in its own font, fits inside it with a few pixels to spare on each side.
testing::AssertionResult CaptionFits(HWND control);
// Somewhere in the area the screen shows every pixel that the image (IconPixels' rows of size x size,
// probe.h) draws whole: drawn over ClearPixel and over black (ExeIconPixels' two forms), a pixel the same
// in both is opaque; where its alpha lets the background through, in part or whole, the screen shows a
// blend with whatever lies behind. At: the image's top left.
bool FindShownImage(const RECT& area, const std::string& image, const std::string& overBlack, int size, POINT& at);
// The window class's big and small icon as the program's process sees them (Wine gives another
// process neither GetClassLongPtr nor WM_GETICON).
struct ClassIcon {
    int wanted = 0;          // the system's size for it (SM_CXICON or SM_CXSMICON), as the program reads it
    SIZE size = {};          // the icon's own size, 0 x 0 where the class has none
    std::string pixels;      // drawn at wanted x wanted, as IconPixels (probe.h) draws
};
bool ReadClassIcons(HWND window, ClassIcon& bigIcon, ClassIcon& smallIcon);
// An entry of an icon group resource (GRPICONDIRENTRY): one image of the icon, kept as RT_ICON `id`.
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height;      // 0 for 256
    BYTE colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
std::vector<IconGroupEntry> IconGroupEntries(const void* group, size_t size);   // none where it is no icon group
// The exe's own image of size x size from its first icon group (the one Explorer shows), the deepest of
// that size, drawn as IconPixels draws, over ClearPixel or the background given; empty where the group has
// no image of that size.
std::string ExeIconPixels(int size);
std::string ExeIconPixels(int size, uint32_t background);
// The class's big and small icon are the exe's images drawn for the system's sizes.
testing::AssertionResult HasTheExesIcons(HWND window);
HWND ErrorBox(const Program& program);       // its visible message box titled "Error", or 0
HWND VisiblePopupMenu(DWORD processId);      // the process's open popup menu window, or 0
uint32_t HandleOf(HWND window);              // as the list carries it in its item data
std::string PageText(const Program& program); // the text page's content, CR LF line ends as it gives them
std::wstring PageTextUtf16(const Program& program);   // the same read as UTF-16 (EM_GETTEXTEX, code page 1200)
// F1 pressed, then what the help page shows after its heading: the parameters as read.
testing::AssertionResult ReadParameterRecord(Program& program, std::string& record);

// Windows that a process creates, seen through an out-of-context WinEvent hook (Wine reports
// EVENT_OBJECT_CREATE, not EVENT_OBJECT_SHOW): the events reach the driver while it pumps (any
// WaitUntil does). One watch at a time.
struct CreatedWindow {
    HWND window;
    std::string className;   // read when the event arrived
};
struct CreateWatch {
    HWINEVENTHOOK hook = nullptr;
    std::vector<CreatedWindow> created;
    CreateWatch() = default;
    CreateWatch(const CreateWatch&) = delete;
    CreateWatch& operator=(const CreateWatch&) = delete;
    ~CreateWatch();
};
testing::AssertionResult WatchCreatedWindows(CreateWatch& watch, DWORD processId);
void StopWatching(CreateWatch& watch);   // pumps what is still queued, then unhooks
size_t CreatedOfClass(const CreateWatch& watch, const char* className);

// ---- the listed windows' icons ----

// A program file's icon resources as they are written: its first icon group (RT_GROUP_ICON 1) and its
// images (RT_ICON), by id, byte for byte, whatever they hold.
struct IconFile {
    std::vector<BYTE> group;
    std::vector<std::pair<WORD, std::vector<BYTE>>> images;
};
std::vector<BYTE> SolidIconImage(int size, COLORREF colour);   // a bitmap of 24 bits a pixel, opaque
// A PNG of opaque RGBA pixels, stored: it holds no more than 65,535 bytes of rows.
std::vector<BYTE> SolidPngImage(int width, int height, COLORREF colour);
std::vector<BYTE> IconGroupBytes(const std::vector<IconGroupEntry>& entries);   // the directory, its count the entries'
IconGroupEntry IconEntry(WORD id, int size, const std::vector<BYTE>& image);   // size x size, 32 bits, its bytes
// A copy of the window host (tools/window_host.cpp) in the temp directory with these icon resources.
// Removed with the ExeCopy.
testing::AssertionResult MakeIconProgram(ExeCopy& exe, const char* name, const IconFile& icon);
// One whose first icon group holds one opaque icon of one colour, 16 x 16: its windows' rows show that
// colour.
testing::AssertionResult MakeIconProgram(ExeCopy& exe, const char* name, COLORREF colour);
// Starts it with that many alike windows ("window_host many N"), and returns once they are all open.
testing::AssertionResult OpenIconHost(Program& host, const ExeCopy& exe, int windows);
std::vector<HWND> IconHostWindows(const Program& host);   // its windows, topmost first
// The rows of these windows show these colours, and of those the default icon, read once the program is
// on top and its list painted with the icons handed over; a selected row is drawn blended, so none may be.
void ExpectRowColours(const Program& program, const std::map<HWND, COLORREF>& colours, const std::vector<HWND>& defaults);
// The walk whose icons are all handed over to the list, as the main window's property
// "BrindelleIconsShown" tells; 0 while the last walk's are still being found. The list paints them next.
uintptr_t IconsShownWalk(const Program& program);
testing::AssertionResult WaitForIcons(const Program& program, DWORD timeoutMs = DefaultTimeoutMs);
// Nothing of the list is left to paint (its update region, which Wine lets another process read, is
// empty), and its thread has then answered a message: the paint that began has ended.
testing::AssertionResult WaitForListPainted(const Program& program, DWORD timeoutMs = DefaultTimeoutMs);
// The item's icon as the screen shows it (LVM_GETITEMRECT, LVIR_ICON): its rectangle on the screen and
// its pixels, row after row. The program's window must be on top.
struct ShownIcon {
    RECT rect = {};
    std::vector<COLORREF> pixels;
};
testing::AssertionResult ReadItemIcon(HWND list, int index, ShownIcon& icon);
// The window's item shows an icon of the screen's small-icon size (SM_CXSMICON, SM_CYSMICON).
testing::AssertionResult IconIsSmallIconSize(const Program& program, HWND window);
// Every pixel is the colour, give or take a little.
testing::AssertionResult AllOfColour(const ShownIcon& icon, COLORREF colour);
// The pixels are those of the system's default application icon drawn on the list's background.
testing::AssertionResult IsDefaultIcon(HWND list, const ShownIcon& icon);

// ---- input, as a user gives it ----

enum Modifiers { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4, Win = 8 };
testing::AssertionResult MakeForeground(HWND window);
// Makes the window the foreground window, then presses and releases the key with its modifiers.
testing::AssertionResult PressKey(HWND window, WORD virtualKey, int modifiers = NoModifier);
void SendKey(WORD virtualKey, int modifiers = NoModifier);   // to whatever is in the foreground
// The keys pressed (up: let go) in this order, and nothing else: a key pressed again without being let
// go is a repeat, as a held key gives them.
void SendKeyEvents(std::initializer_list<WORD> keys, bool up = false);
// Makes the window the foreground window, then types the text as a user would, whatever the characters.
testing::AssertionResult TypeText(HWND window, const std::wstring& text);
testing::AssertionResult MoveMouse(POINT screen);
testing::AssertionResult Click(POINT screen, bool right = false);   // MoveMouse, then ClickAt
void ClickAt(POINT screen, bool right = false);                      // a press and release there, no move
POINT CentreOf(HWND window);                 // screen coordinates
// The program's window made the foreground, then a click on the centre of its push button, the press
// seen to arrive before the release.
testing::AssertionResult ClickControl(const Program& program, int id);
// Tab pressed this many times, then the control with this id seen focused.
testing::AssertionResult TabToControl(const Program& program, int tabs, int id);

// Moves the list's selection onto the window's item with the arrow keys, one item at a time, each move
// seen before the next key.
testing::AssertionResult SelectWindow(const Program& program, HWND window);

// The popup menu, opened and chosen from as a user does. Positions count from 1, in PopupCommands' order.
testing::AssertionResult OpenPopupMenu(const Program& program, HWND& menu);   // Shift+F10, then shown
// The down arrow until the item is highlighted, then Enter; returns once the menu has closed, its
// command then being handled.
testing::AssertionResult ChoosePopupItem(const Program& program, HWND menu, int position);
testing::AssertionResult ChooseFromPopupMenu(const Program& program, int position);   // both

// ---- fixture windows of the driver ----

struct FixtureOptions {
    std::string title = "Fixture";   // ANSI bytes
    std::wstring unicodeTitle = {};  // when set, the title instead, and the window a Unicode one
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    int show = SW_SHOWNORMAL;    // the first ShowWindow; SW_HIDE leaves it hidden
    RECT rect = { 60, 60, 460, 360 };
    bool refuseClose = false;    // answers WM_CLOSE without closing
};

// A top-level window on a thread of its own that pumps messages, so that requests from the program
// (show, close) are served like any application's. Destroyed when it goes out of scope.
struct Fixture {
    HWND window = nullptr;
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    FixtureOptions options;
    HANDLE hangStarted = nullptr;
    HANDLE hangRelease = nullptr;
    std::atomic<int> closeRequests{0};   // WM_CLOSE received
    std::atomic<bool> hung{false};       // not pumping: from HangFixture until its release or maxMs
    std::atomic<int> fences{0};          // FixtureCaughtUp's messages handled
    std::atomic<int> keyDowns[256] = {}; // key presses received, by virtual key
    Fixture() = default;
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture();
};

// Returns once the window is created and its thread has handled its show.
testing::AssertionResult OpenFixture(Fixture& fixture, const FixtureOptions& options = {});
// The fixture's thread stops pumping until ReleaseFixture or maxMs; returns once it has stopped.
testing::AssertionResult HangFixture(Fixture& fixture, DWORD maxMs = 30000);
void ReleaseFixture(Fixture& fixture);
void AskFixtureToClose(Fixture& fixture);    // WM_CLOSE, as a user's close box; a refusing one stays
bool FixtureGone(const Fixture& fixture);
// The fixture's thread has handled every message that was sent or posted to its window before the call.
testing::AssertionResult FixtureCaughtUp(Fixture& fixture);

// Four fixtures that the filter tells apart, and the fifth group that sets the filter alone.
enum FilterFixture { PlainFixture, HiddenFixture, ToolFixture, MinimizedFixture, FilterFixtureCount };
testing::AssertionResult OpenFilterFixtures(Fixture (&fixtures)[FilterFixtureCount]);
// Each of the four is listed among the items, or not, as expected.
void ExpectListed(const std::vector<ListItem>& items, const Fixture (&fixtures)[FilterFixtureCount],
                  const bool (&listed)[FilterFixtureCount]);
std::string FilterParameters(const char* filter);   // "" for none, else four empty groups and the filter
