// What the toolkit's Win32 files share: the main window, its controls by number, the layout's scale,
// the theme calls, and the hooks by which each file sets up its control and hears its messages.
#pragma once
#include <windows.h>
#include <uxtheme.h>

#include <string>

#include "ui/controls.h"

// ---- the main window (main_window_win32.cpp) ----

extern const char MainWindowClass[];   // the second instance finds the running one by it
extern HWND mainWindow;
// A length of the layout at 96 DPI, in pixels at the screen's DPI, read once when the window opens.
int Scaled(int pixels);
// The program's own icon at the system's size for it (SM_CXICON or SM_CXSMICON and their heights).
HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric);

// ---- the event loop (event_loop_win32.cpp) ----

// Hands one event to the logic; once the logic asks to end, the loop ends.
LRESULT Report(EventKind kind, int number);
bool IsModifier(WPARAM virtualKey);   // Shift, Ctrl, Alt or Win, either side

// ---- the toolkit's start (toolkit_win32.cpp) ----

extern const char* richEditClass;   // the rich-edit class whose library could be loaded
// The theme calls, from uxtheme.dll, all five or none: null where it is missing.
struct ThemeCalls {
    BOOL(WINAPI* isAppThemed)();
    HTHEME(WINAPI* openThemeData)(HWND, LPCWSTR);
    HRESULT(WINAPI* getThemeColor)(HTHEME, int, int, int, COLORREF*);
    HRESULT(WINAPI* drawThemeBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    HRESULT(WINAPI* closeThemeData)(HTHEME);
};
extern ThemeCalls theme;
bool AppThemed();

// ---- the controls (control_table_win32.cpp) ----

HWND Control(int control);   // the control's window, kept from its creation; null for another number
HWND List();
void ForgetControls();       // once the window, and they with it, are destroyed
// Replaces a control's window procedure with one of ours, which hands what it does not take on to the
// one returned.
WNDPROC ReplaceWindowProc(HWND window, WNDPROC procedure);

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units");
inline wchar_t* Wide(const char16_t* text) { return const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text)); }

// The main window's timers, each its own file's.
enum TimerId : UINT_PTR { IconTimer = 1, KeyTimer = 2 };

// ---- the resident key (resident_win32.cpp) ----

LRESULT OnHotkey(WPARAM id, LPARAM keys);   // reported only for the program's own key, and not its repeats
LRESULT OnKeyTimer();
void OnKeyUp(WPARAM virtualKey);            // a key let go while the window is in front
LRESULT OnActivateApp(WPARAM active, LPARAM activatedThread);

// ---- the notification-area icon (tray_icon_win32.cpp) ----

const UINT TrayCallbackMessage = WM_APP + 1;       // the icon's mouse messages, sent to the main window
LRESULT OnTrayCallback(WPARAM id, LPARAM mouse);   // reported only for the program's own icon, while it is there
bool TaskbarCreated(UINT message);                 // the message of a taskbar made anew, once an icon was added
LRESULT OnTaskbarCreated();

// ---- each control's own set-up once it is created, and what it hears through the main window ----

void SetUpList(HWND list, const std::string& heading);         // list_view_win32.cpp
LRESULT OnListNotify(HWND window, WPARAM wParam, LPARAM lParam);
void SetUpListColumn(HWND list, const std::string& heading);   // list_heading_win32.cpp
void SetUpListImages(HWND list);                               // list_icons_win32.cpp
LRESULT OnListCustomDraw(const NMHDR& header);
LRESULT OnIconTimer();
void DropIcons();                                              // a hidden list needs none
void SetUpTextPage(HWND page, bool themed);                    // text_page_win32.cpp

// ---- what each file releases at the end, called by UiReleaseUserInterface in this order ----

// UiRemoveTrayIcon (tray_icon_win32.cpp) first, while the window it belongs to still exists.

bool StopIconWorker();      // icon_worker_win32.cpp: false when it did not stop in time, and is left at work
void ReleaseMainWindow();   // the window with its controls, and its class
void ReleaseListIcons();    // the list's images
void ReleaseShortcuts();
void ReleasePopupMenu();
