// Win32 definitions of the toolkit: the main window and its controls, popup menu, shortcuts and loop.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "winlist/system_library.h"

static_assert(KeyReturn == VK_RETURN && KeyEscape == VK_ESCAPE && KeyApps == VK_APPS &&
              KeyF1 == VK_F1 && KeyF5 == VK_F5 && KeyF10 == VK_F10, "virtual keys");

// The second instance finds the running one by this class, whatever title the command line gave it.
static const char MainWindowClass[] = "BrindelleWindow";
// The layout in pixels at 96 DPI; every figure is scaled by the screen's DPI, read once when the window
// opens, as the DEFAULT_GUI_FONT that the controls use grows with it too.
static const int ClientWidth = 600, ClientHeight = 400, ColumnWidth = 572;
static int screenDpi = 96;
static int Scaled(int pixels) { return MulDiv(pixels, screenDpi, 96); }
static const DWORD MainWindowStyle = WS_CAPTION | WS_SYSMENU;

static HWND mainWindow;
static HMENU popupMenu;
static HACCEL shortcutTable;
static const char* richEditClass = RICHEDIT_CLASSA;

// The theme calls, from uxtheme.dll, which is loaded rather than imported: the exe still starts where it
// is missing, and none of them is made unless all four were found.
static struct {
    BOOL(WINAPI* isAppThemed)();
    HTHEME(WINAPI* openThemeData)(HWND, LPCWSTR);
    HRESULT(WINAPI* getThemeColor)(HTHEME, int, int, int, COLORREF*);
    HRESULT(WINAPI* closeThemeData)(HTHEME);
} theme;

template <typename Call> static bool FindEntry(HMODULE library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return call != nullptr;
}

static void LoadThemeCalls()
{
    HMODULE uxtheme = reinterpret_cast<HMODULE>(LoadSystemLibrary("uxtheme.dll"));
    if (!uxtheme || !FindEntry(uxtheme, "IsAppThemed", theme.isAppThemed) ||
        !FindEntry(uxtheme, "OpenThemeData", theme.openThemeData) ||
        !FindEntry(uxtheme, "GetThemeColor", theme.getThemeColor) ||
        !FindEntry(uxtheme, "CloseThemeData", theme.closeThemeData))
        theme = {};
}

static bool AppThemed() { return theme.isAppThemed && theme.isAppThemed(); }

// Each library from the system directory, by full path: one planted beside the portable exe (a Downloads
// folder) under the same name is never loaded.
void UiInitToolkit()
{
    INITCOMMONCONTROLSEX classes = { sizeof classes, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&classes);
    if (!LoadSystemLibrary("riched20.dll") && LoadSystemLibrary("riched32.dll"))
        richEditClass = RICHEDIT_CLASS10A;
    LoadThemeCalls();
}

WindowHandle UiFindRunningInstance()
{
    return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(FindWindowA(MainWindowClass, nullptr)));
}

void UiPostCommand(WindowHandle mainWindow, int command)
{
    PostMessageA(reinterpret_cast<HWND>(static_cast<uintptr_t>(mainWindow)), WM_COMMAND, command, 0);
}

// ---- main window procedure: each message hands one event to the logic ----

static EventHandler eventHandler;   // the logic's, given to the loop; events before the loop are dropped
static bool loopEnds;               // the handler asked to end
// While the popup menu's own loop runs, messages still reach the window (a second start's refresh, a
// close request): their events wait until the menu has closed and are then handed over in order.
static bool popupMenuOpen;
static std::vector<std::pair<EventKind, int>> heldEvents;

// A handler may ask to end inside a sent message, for which GetMessage does not return: a posted
// WM_NULL wakes the loop so that it ends at once.
static LRESULT Report(EventKind kind, int number)
{
    if (popupMenuOpen && eventHandler) {
        heldEvents.push_back({ kind, number });
        return 0;
    }
    if (eventHandler && eventHandler(kind, number) && !loopEnds) {
        loopEnds = true;
        PostMessageA(mainWindow, WM_NULL, 0, 0);
    }
    return 0;
}

static LRESULT OnMainCommand(WPARAM wParam, LPARAM lParam)
{
    return Report(lParam ? EventControl : EventCommand, LOWORD(wParam));
}

// Under Wine, a foreground taken away and handed back before this thread has handled the loss reaches
// it as no change: no message at all, the window not activated again and the focus left where it was.
static LRESULT OnMainActivate(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        return DefWindowProcA(window, WM_ACTIVATE, wParam, lParam);
    return Report(EventActivate, 0);
}

// Asked before it removes all its items, the list is told not to report each one: a rebuild of
// thousands of items then spares as many notifications.
static LRESULT OnMainNotify(HWND window, WPARAM wParam, LPARAM lParam)
{
    const NMHDR* notification = reinterpret_cast<const NMHDR*>(lParam);
    if (notification->idFrom == ListControl && notification->code == LVN_DELETEALLITEMS)
        return TRUE;
    return DefWindowProcA(window, WM_NOTIFY, wParam, lParam);
}

static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:  return OnMainCommand(wParam, lParam);
    case WM_NOTIFY:   return OnMainNotify(window, wParam, lParam);
    case WM_CLOSE:    return Report(EventClose, 0);
    case WM_ACTIVATE: return OnMainActivate(window, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool UiOpenMainWindow(const std::string& title)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = MainWindowClass;
    RegisterClassA(&windowClass);

    HDC screen = GetDC(nullptr);
    screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT frame = { 0, 0, Scaled(ClientWidth), Scaled(ClientHeight) };
    AdjustWindowRectEx(&frame, MainWindowStyle, FALSE, 0);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int width = std::min(static_cast<int>(frame.right - frame.left), screenWidth);
    int height = std::min(static_cast<int>(frame.bottom - frame.top), screenHeight);
    mainWindow = CreateWindowExA(0, MainWindowClass, title.c_str(), MainWindowStyle, (screenWidth - width) / 2,
                                 (screenHeight - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
    if (!mainWindow)
        return false;
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    return true;
}

// ---- controls ----

// With visual styles on, the text page gets a one-pixel border in the theme's edit colour instead of
// the sunken client edge. Its window procedure is replaced by one that hands every message on to the
// rich edit's own, kept here: the common controls' subclassing would look its data up in a window
// property for each message, a round trip to the window manager under Wine (some forty at start-up).
static WNDPROC richEditProc;

static LRESULT OnBorderCalcSize(HWND window, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallWindowProcW(richEditProc, window, WM_NCCALCSIZE, wParam, lParam);
    RECT* client = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    InflateRect(client, -1, -1);
    return result;
}

static LRESULT OnBorderPaint(HWND window, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallWindowProcW(richEditProc, window, WM_NCPAINT, wParam, lParam);
    COLORREF color = GetSysColor(COLOR_WINDOWFRAME);
    if (HTHEME edit = theme.openThemeData(window, L"EDIT")) {
        theme.getThemeColor(edit, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, &color);
        theme.closeThemeData(edit);
    }
    RECT frame;
    GetWindowRect(window, &frame);
    OffsetRect(&frame, -frame.left, -frame.top);
    HDC dc = GetWindowDC(window);
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &frame, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
    return result;
}

static LRESULT CALLBACK ThemedBorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: return OnBorderCalcSize(window, wParam, lParam);
    case WM_NCPAINT:    return OnBorderPaint(window, wParam, lParam);
    }
    return CallWindowProcW(richEditProc, window, message, wParam, lParam);
}

static const DWORD ButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;

static const struct {
    int id;
    const char* className;   // null: the rich-edit class that could be loaded
    DWORD style;
    DWORD exStyle;
    int x, y, width, height;
} ControlTable[] = {
    /* id                 class            style                                                   ex style          x    y    w    h */
    { ListControl,        WC_LISTVIEWA,    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
                                                                                                   WS_EX_CLIENTEDGE, 10,  10,  580, 345 },
    { TextPageControl,    nullptr,         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                                           ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                                                                                                   WS_EX_CLIENTEDGE, 10,  10,  580, 345 },
    { SwitchButton,       "Button",        ButtonStyle,                                            0,                10,  365, 150, 25 },
    { MinimizeAllButton,  "Button",        ButtonStyle,                                            0,                235, 365, 150, 25 },
    { CancelButton,       "Button",        ButtonStyle,                                            0,                440, 365, 150, 25 },
};

// Each control's window by its number, kept from its creation to the window's end: under Wine every
// GetDlgItem is a round trip to the window manager, and the list is reached once per item on each refresh.
static const int ControlSlots = sizeof ControlTable / sizeof ControlTable[0] + 1;   // numbers start at 1
static HWND controls[ControlSlots];
static HWND Control(int control) { return control > 0 && control < ControlSlots ? controls[control] : nullptr; }
static HWND List() { return controls[ListControl]; }

static void SetUpList(HWND list, const std::string& heading)
{
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_DOUBLEBUFFER);
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = Scaled(ColumnWidth);
    column.pszText = const_cast<char*>(heading.c_str());
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
}

static void SetUpTextPage(HWND page, bool themed)
{
    SendMessageA(page, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    if (themed) {
        richEditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(page, GWLP_WNDPROC,
                                                                   reinterpret_cast<LONG_PTR>(ThemedBorderProc)));
        SetWindowPos(page, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

bool UiCreateControls(const std::string& listHeading, const std::string& switchCaption,
                      const std::string& minimizeAllCaption, const std::string& cancelCaption)
{
    const std::string* captions[] = { nullptr, nullptr, &switchCaption, &minimizeAllCaption, &cancelCaption };
    bool themed = AppThemed();
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    bool created = true;
    for (const auto& row : ControlTable) {
        const std::string* caption = captions[row.id - 1];
        DWORD exStyle = row.id == TextPageControl && themed ? 0 : row.exStyle;
        HWND control = CreateWindowExA(exStyle, row.className ? row.className : richEditClass,
                                       caption ? caption->c_str() : "", row.style, Scaled(row.x), Scaled(row.y),
                                       Scaled(row.width), Scaled(row.height), mainWindow,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(row.id)), GetModuleHandleA(nullptr),
                                       nullptr);
        controls[row.id] = control;
        if (!control) {
            created = false;
            continue;
        }
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (row.id == ListControl)
            SetUpList(control, listHeading);
        if (row.id == TextPageControl)
            SetUpTextPage(control, themed);
    }
    return created;
}

void UiEnableControl(int control, bool enabled) { EnableWindow(Control(control), enabled); }
void UiShowControl(int control, bool shown) { ShowWindow(Control(control), shown ? SW_SHOW : SW_HIDE); }
void UiFocusControl(int control) { SetFocus(Control(control)); }

bool UiControlTakesTab(int control)
{
    HWND window = Control(control);
    return window && IsWindowEnabled(window) && IsWindowVisible(window) &&
           (GetWindowLongA(window, GWL_STYLE) & WS_TABSTOP);
}

int UiFocusedControl()
{
    HWND focus = GetFocus();
    for (int control = 1; focus && control < ControlSlots; control++)
        if (controls[control] == focus)
            return control;
    return 0;
}

// ---- list control ----

// Repainting is held while the list is rebuilt: an insertion that repaints costs far more than one that
// does not.
static bool listVisibleBeforeRebuild;    // false while the text page hides it
static bool listScrolledBeforeRebuild;   // it had a scroll bar

void UiListBeginRebuild()
{
    LONG style = GetWindowLongA(List(), GWL_STYLE);
    listVisibleBeforeRebuild = style & WS_VISIBLE;
    listScrolledBeforeRebuild = style & (WS_VSCROLL | WS_HSCROLL);
    SendMessageA(List(), WM_SETREDRAW, FALSE, 0);
    SendMessageA(List(), LVM_DELETEALLITEMS, 0, 0);
}

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units");
static wchar_t* Wide(const char16_t* text) { return const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text)); }

// Items hold UTF-16 text, so that a title in any script shows as it is; another program that reads an
// item as ANSI gets what the ANSI code page can hold of it.
void UiListAddItem(int index, const std::u16string& text, uint32_t data)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = Wide(text.c_str());
    item.lParam = static_cast<LPARAM>(data);
    SendMessageW(List(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Given its repainting back, the list-view updates its scroll bar and draws it at once (about 20 ms
// under Wine). Marked hidden meanwhile it draws nothing; then it gets back the visibility it had, which
// giving repainting back may have changed, and a shown list is repainted whole. Marking it hidden and
// shown again costs some twenty round trips to the window manager under Wine, so a shown list that had
// no scroll bar and gets none, its items all on one page, is given its repainting back as it is.
void UiListEndRebuild()
{
    HWND list = List();
    bool scrollBar = listScrolledBeforeRebuild || UiListCount() > SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0);
    bool markedHidden = scrollBar || !listVisibleBeforeRebuild;
    if (markedHidden)
        DefWindowProcA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    if (markedHidden)
        DefWindowProcA(list, WM_SETREDRAW, listVisibleBeforeRebuild, 0);
    if (listVisibleBeforeRebuild)
        RedrawWindow(list, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

static void SetItemState(int index, UINT state)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = state;
    SendMessageA(List(), LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

void UiListSelect(int index)
{
    for (int selected; (selected = UiListSelected()) >= 0;)
        SetItemState(selected, 0);
    if (index < 0 || index >= UiListCount())
        return;
    SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageA(List(), LVM_ENSUREVISIBLE, index, FALSE);
}

int UiListSelected()
{
    return static_cast<int>(SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int UiListCount() { return static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }

void UiSetListHeading(const std::u16string& heading)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = Wide(heading.c_str());
    SendMessageW(List(), LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

uint32_t UiListData(int index)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return 0;
    return static_cast<uint32_t>(item.lParam);
}

std::u16string UiListText(int index)
{
    std::u16string text(256, u'\0');
    for (;;) {
        LVITEMW item = {};
        item.pszText = Wide(&text[0]);
        item.cchTextMax = static_cast<int>(text.size());
        int length = static_cast<int>(SendMessageW(List(), LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item)));
        if (length < static_cast<int>(text.size()) - 1) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A rich edit takes UTF-16 text whole through EM_SETTEXTEX; the older one of RICHED32.DLL knows no such
// message and gets the ANSI form.
void UiSetPageText(const std::u16string& text)
{
    HWND page = Control(TextPageControl);
    if (lstrcmpA(richEditClass, RICHEDIT_CLASS10A) != 0) {
        SETTEXTEX how = { ST_DEFAULT, 1200 };   // 1200: UTF-16
        SendMessageW(page, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.c_str()));
        return;
    }
    int length = static_cast<int>(text.size());
    std::string ansi(WideCharToMultiByte(CP_ACP, 0, Wide(text.c_str()), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_ACP, 0, Wide(text.c_str()), length, &ansi[0], static_cast<int>(ansi.size()), nullptr, nullptr);
    SetWindowTextA(page, ansi.c_str());
}

// ---- popup menu, shortcuts, message box ----

bool UiCreatePopupMenu()
{
    popupMenu = CreatePopupMenu();
    return popupMenu != nullptr;
}

void UiAppendPopupItem(int command, const std::string& caption)
{
    AppendMenuA(popupMenu, MF_STRING, static_cast<UINT_PTR>(command), caption.c_str());
}

void UiSetPopupItemEnabled(int command, bool enabled)
{
    EnableMenuItem(popupMenu, static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool UiTrackPopupMenu()
{
    POINT pointer;
    GetCursorPos(&pointer);
    SetForegroundWindow(mainWindow);
    popupMenuOpen = true;
    UINT chosen = TrackPopupMenu(popupMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, pointer.x - 1, pointer.y - 1, 0,
                                 mainWindow, nullptr);
    popupMenuOpen = false;
    // Posted as the menu itself would post it, so it reaches the loop after the events held meanwhile.
    if (chosen)
        PostMessageA(mainWindow, WM_COMMAND, chosen, 0);
    return chosen != 0;
}

void UiInstallShortcuts(const std::vector<Shortcut>& shortcuts)
{
    std::vector<ACCEL> entries;
    for (const auto& key : shortcuts)
        entries.push_back({ static_cast<BYTE>(FVIRTKEY | (key.shift ? FSHIFT : 0)), static_cast<WORD>(key.virtualKey),
                            static_cast<WORD>(key.command) });
    shortcutTable = CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

void UiShowErrorBox(const char* title, const char* text)
{
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    MessageBoxA(process == GetCurrentProcessId() ? foreground : nullptr, text, title, MB_OK);
}

// ---- event loop ----

static bool KeyDown(int key) { return GetKeyState(key) < 0; }

// Tab and Shift+Tab move the focus, except that a plain Tab goes into the text page as a character.
static bool MoveFocusByTab(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || KeyDown(VK_CONTROL) || KeyDown(VK_MENU))
        return false;
    bool backwards = KeyDown(VK_SHIFT);
    int focused = UiFocusedControl();
    if (!backwards && focused == TextPageControl)
        return false;
    if (int next = NextTabControl(focused, backwards))
        UiFocusControl(next);
    return true;
}

static bool TakeShortcut(MSG& message)
{
    bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (!key || !mainWindow || GetActiveWindow() != mainWindow)
        return false;
    return MoveFocusByTab(message) || (shortcutTable && TranslateAcceleratorW(mainWindow, shortcutTable, &message));
}

// A character typed into the list goes to the search instead of the list-view's own type-ahead. The loop
// takes messages as UTF-16, so that a character outside the ANSI code page arrives as itself.
static bool TakeTypedCharacter(const MSG& message)
{
    if (message.message != WM_CHAR || message.hwnd != List())
        return false;
    Report(EventCharacter, static_cast<int>(message.wParam & 0xFFFF));
    return true;
}

static void ReportHeldEvents()
{
    while (!heldEvents.empty() && !loopEnds) {
        std::pair<EventKind, int> event = heldEvents.front();
        heldEvents.erase(heldEvents.begin());
        Report(event.first, event.second);
    }
}

void UiRunEventLoop(EventHandler handler)
{
    eventHandler = handler;
    MSG message;
    while (!loopEnds && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!TakeShortcut(message) && !TakeTypedCharacter(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Reported after the control under the pointer has handled the press, so a list entry is selected first.
        if (message.message == WM_RBUTTONDOWN)
            Report(EventRightButton, 0);
        ReportHeldEvents();
    }
    eventHandler = nullptr;
}

void UiReleaseUserInterface()
{
    if (mainWindow)
        DestroyWindow(mainWindow);
    if (shortcutTable)
        DestroyAcceleratorTable(shortcutTable);
    if (popupMenu)
        DestroyMenu(popupMenu);
    UnregisterClassA(MainWindowClass, GetModuleHandleA(nullptr));
    mainWindow = nullptr;
    std::fill(std::begin(controls), std::end(controls), nullptr);
    shortcutTable = nullptr;
    popupMenu = nullptr;
}
