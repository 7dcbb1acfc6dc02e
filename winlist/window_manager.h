// The window-manager calls the logic makes on other top-level windows; defined once for Win32 and once by the test desktop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Window handles are 32-bit values of the window manager; 0 means none.
using WindowHandle = uint32_t;

// GetWindowLongA indexes, with Win32's values.
enum WindowLong : int {
    LongWndProc = -4,
    LongInstance = -6,
    LongParent = -8,
    LongId = -12,
    LongStyle = -16,
    LongExStyle = -20,
    LongUserData = -21,
};

// ShowWindow commands, with Win32's values.
enum ShowCommand : int {
    ShowHide = 0,
    ShowMaximized = 3,
    ShowMinimize = 6,
    ShowRestore = 9,
};

// The style bits the logic tests, with Win32's values.
constexpr uint32_t StyleMaximizeBox = 0x00010000;
constexpr uint32_t StyleMinimizeBox = 0x00020000;
constexpr uint32_t StyleThickFrame = 0x00040000;
constexpr uint32_t StyleMaximize = 0x01000000;
constexpr uint32_t StyleVisible = 0x10000000;
constexpr uint32_t StyleMinimize = 0x20000000;
constexpr uint32_t ExStyleToolWindow = 0x00000080;

// Every top-level window of the desktop, topmost first, taken at once (EnumDesktopWindows), so that a window
// destroyed, moved or made a child meanwhile cannot cut the walk short or lead it among another window's
// children. A handle in it may name no window any more by the time it is read.
std::vector<WindowHandle> WmTopLevelWindows();
// The window now has a parent other than the desktop: another program made it a child after it was
// listed. False for a top-level window, and for a handle that names no window any more.
bool WmIsChildWindow(WindowHandle window);
uint32_t WmWindowLong(WindowHandle window, WindowLong index);  // GetWindowLongA; 0 when it cannot be read
// GetWindowTextW into buffer, at most count - 1 UTF-16 units and a NUL; a title that cannot be read
// reads as empty.
void WmWindowText(WindowHandle window, char16_t* buffer, int count);
// DwmGetWindowAttribute(DWMWA_CLOAKED): kept visible but not drawn by the desktop window manager (a suspended
// store app, a window on another virtual desktop). False whenever the call fails or dwmapi.dll is missing.
bool WmIsCloaked(WindowHandle window);
std::u16string WmLowerCase(const std::u16string& text);  // CharLowerBuffW on a copy
// MultiByteToWideChar(CP_ACP): the characters that the interface texts' ANSI bytes stand for, as the
// window manager itself reads them.
std::u16string WmFromAnsi(const std::string& text);
// Requests, never examined. Show requests are asynchronous so a hung program cannot stall the caller.
void WmShow(WindowHandle window, ShowCommand command);   // ShowWindowAsync
void WmSetForeground(WindowHandle window);               // SetForegroundWindow
WindowHandle WmForegroundWindow();                       // GetForegroundWindow, or 0
bool WmIsShown(WindowHandle window);                     // IsWindowVisible
void WmPostClose(WindowHandle window);                   // PostMessageA(WM_CLOSE, 0, 0)

// ---- icons, asked off the message loop ----

// An icon of the window manager (HICON); 0 means none.
using IconHandle = uintptr_t;
// What WM_GETICON asks for, with Win32's values.
enum IconKind : int {
    IconSmall = 0,    // ICON_SMALL: the small icon the program set
    IconBig = 1,      // ICON_BIG
    IconSmall2 = 2,   // ICON_SMALL2: the small icon, or one the system makes from the big one
};
struct WindowOwner {
    uint32_t process;
    uint32_t thread;
};
// How a question to a window waits for its answer: SendMessageTimeoutW's flags, with Win32's values.
enum SendFlag : uint32_t {
    SendNormal = 0x0,        // SMTO_NORMAL: up to the timeout, whatever the window's thread does
    SendAbortIfHung = 0x2,   // SMTO_ABORTIFHUNG: not at all once the system takes the thread as hung
};
// SendMessageTimeoutW(WM_GETICON) with these flags: false when the window did not answer within
// timeoutMs, or was given up. An icon handed over by another program stays its own: never released.
bool WmMessageIcon(WindowHandle window, IconKind kind, uint32_t flags, int timeoutMs, IconHandle& icon);
// GetClassLongPtrW(GCLP_HICONSM, or GCLP_HICON): the icon of the window's class, its program's own; 0
// when there is none or it cannot be read.
IconHandle WmClassIcon(WindowHandle window, bool small);
WindowOwner WmWindowOwner(WindowHandle window);          // GetWindowThreadProcessId; zeros when it names no window
// A process held open, by which its id names it alone until it is closed; 0 for none.
using ProcessHandle = uintptr_t;
// OpenProcess with PROCESS_QUERY_LIMITED_INFORMATION; 0 when it cannot be opened (another user's, a
// protected one).
ProcessHandle WmOpenProcess(uint32_t process);
void WmCloseProcess(ProcessHandle process);              // CloseHandle
// The full path of the process's program file (QueryFullProcessImageNameW) into path, NUL-terminated: its
// length in units, 0 when it cannot be read or is longer than MAX_PATH.
constexpr int PathUnits = 260;
int WmProcessImagePath(ProcessHandle process, char16_t (&path)[PathUnits]);
// The Windows folder (GetSystemWindowsDirectoryW) into folder, when the file system gives this process's
// reads of its System32 folder the 32-bit SysWOW64 instead (a 32-bit process on 64-bit Windows): its
// length in units, 0 where nothing is redirected.
int WmRedirectedWindowsFolder(char16_t (&folder)[PathUnits]);
// A file's last-write time (FILETIME's 100 ns units) and size, as the file system gives them
// (GetFileAttributesExW); false when it cannot be read.
struct FileStamp {
    uint64_t lastWrite;
    uint64_t size;
};
bool WmFileStamp(const char16_t* path, FileStamp& stamp);
// The file's first icon group read as data (LoadLibraryExW with LOAD_LIBRARY_AS_IMAGE_RESOURCE and
// LOAD_LIBRARY_AS_DATAFILE, never run), its image that fits the screen's small-icon size best, checked
// (icon_resource.h), made an icon at that size (CreateIconFromResourceEx); 0 where the file has none or
// any of it does not check. Ours: released once copied into the list's images.
IconHandle WmFileIcon(const char16_t* path);
