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
#include "ui/program_icon.h"
#include "winlist/system_library.h"

static_assert(KeyReturn == VK_RETURN && KeyEscape == VK_ESCAPE && KeySpace == VK_SPACE && KeyApps == VK_APPS &&
              KeyF1 == VK_F1 && KeyF5 == VK_F5 && KeyF10 == VK_F10 && KeyF1 + 23 == VK_F24, "virtual keys");
static_assert(ModifierAlt == MOD_ALT && ModifierCtrl == MOD_CONTROL && ModifierShift == MOD_SHIFT &&
              ModifierWin == MOD_WIN, "hotkey modifiers");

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
// is missing, and none of them is made unless all five were found.
static struct {
    BOOL(WINAPI* isAppThemed)();
    HTHEME(WINAPI* openThemeData)(HWND, LPCWSTR);
    HRESULT(WINAPI* getThemeColor)(HTHEME, int, int, int, COLORREF*);
    HRESULT(WINAPI* drawThemeBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*);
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
        !FindEntry(uxtheme, "DrawThemeBackground", theme.drawThemeBackground) ||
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

void UiAllowForeground(WindowHandle mainWindow)
{
    DWORD process = 0;
    if (mainWindow && GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<uintptr_t>(mainWindow)), &process))
        AllowSetForegroundWindow(process);
}

// ---- main window procedure: each message hands one event to the logic ----

static EventHandler eventHandler;   // the logic's, given to the loop; events before the loop are dropped
static bool loopEnds;               // the handler asked to end

// A handler may ask to end inside a sent message, for which GetMessage does not return: a posted
// WM_NULL wakes the loop so that it ends at once.
static LRESULT Report(EventKind kind, int number)
{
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

static LRESULT OnMainNotify(HWND window, WPARAM wParam, LPARAM lParam);   // the list's rebuild and icons
static LRESULT OnIconTimer();

static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:  return OnMainCommand(wParam, lParam);
    case WM_CLOSE:    return Report(EventClose, 0);
    case WM_ACTIVATE: return OnMainActivate(window, wParam, lParam);
    case WM_HOTKEY:   return Report(EventHotkey, 0);
    case WM_NOTIFY:   return OnMainNotify(window, wParam, lParam);
    case WM_TIMER:    return OnIconTimer();
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// At the system's size for it, which grows with the DPI, so that the image drawn for that size is taken
// and none is scaled from another.
static HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(BRINDELLE_ICON), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

bool UiOpenMainWindow(const std::string& title, bool shown)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, SM_CXICON, SM_CYICON);         // Alt+Tab
    windowClass.hIconSm = ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);   // the caption
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = MainWindowClass;
    RegisterClassExA(&windowClass);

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
    if (shown)
        ShowWindow(mainWindow, SW_SHOWNORMAL);
    return true;
}

WindowHandle UiMainWindow() { return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(mainWindow)); }

// ---- the resident mode ----

static const int HotkeyId = 1;
// Held down, the key calls the window up once, not again with each repeat (Windows 7 on).
static const UINT NoRepeat = 0x4000;   // MOD_NOREPEAT, which the headers define only when built for Windows 7

bool UiRegisterHotkey(uint32_t modifiers, int virtualKey)
{
    return RegisterHotKey(mainWindow, HotkeyId, modifiers | NoRepeat, static_cast<UINT>(virtualKey));
}

void UiUnregisterHotkey() { UnregisterHotKey(mainWindow, HotkeyId); }
bool UiMainWindowShown() { return IsWindowVisible(mainWindow); }

// A process that has received its own hotkey, or been allowed by the one started to bring it back, may
// take the foreground.
void UiShowMainWindow()
{
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    SetForegroundWindow(mainWindow);
}

static void DropIcons();

// A hidden list needs no icons: what is left to find of them is dropped, so that nothing runs while the
// window waits; the next walk finds them anew.
void UiHideMainWindow()
{
    ShowWindow(mainWindow, SW_HIDE);
    DropIcons();
}

// ---- controls ----

// A control's window procedure is replaced by one of ours that hands every other message on to the one
// it had, kept beside it: the common controls' subclassing would look its data up in a window property
// for each message, a round trip to the window manager under Wine, and the list takes one message for
// every item a refresh inserts.
static WNDPROC ReplaceWindowProc(HWND window, WNDPROC procedure)
{
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

// With visual styles on, the text page gets a one-pixel border in the theme's edit colour instead of
// the sunken client edge.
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

// The column stops a few pixels short of the list's edge, and the header fills the area past it: Wine's
// as one more item, whose divider stands beside the column's own, a double line at the heading's end.
// That area is drawn here with the theme's own part for a header's right end, which has no divider, and
// the header paints the rest around it; with no theme active, or one that cannot draw that part, the
// header paints it all.
static RECT HeadingEnd(HWND header)
{
    RECT end, item = {};
    GetClientRect(header, &end);
    int items = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    if (items > 0 && SendMessageA(header, HDM_GETITEMRECT, items - 1, reinterpret_cast<LPARAM>(&item)))
        end.left = item.right;
    return end;
}

static bool DrawHeadingEnd(HWND header, HDC dc, const RECT& end)
{
    HTHEME heading = end.left < end.right ? theme.openThemeData(header, L"HEADER") : nullptr;
    if (!heading)
        return false;
    bool drawn = SUCCEEDED(theme.drawThemeBackground(heading, dc, HP_HEADERITEMRIGHT, HIRS_NORMAL, &end, nullptr));
    theme.closeThemeData(heading);
    return drawn;
}

// The header paints into a device context it is given, as common controls do.
static WNDPROC headingProc;

static LRESULT OnHeadingPaint(HWND header, WPARAM wParam)
{
    PAINTSTRUCT paint = {};
    HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(header, &paint);
    RECT end = HeadingEnd(header);
    int saved = SaveDC(dc);
    if (DrawHeadingEnd(header, dc, end))
        ExcludeClipRect(dc, end.left, end.top, end.right, end.bottom);
    CallWindowProcW(headingProc, header, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
    if (!wParam)
        EndPaint(header, &paint);
    return 0;
}

static LRESULT CALLBACK HeadingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return OnHeadingPaint(window, wParam);
    }
    return CallWindowProcW(headingProc, window, message, wParam, lParam);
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

static void SetUpListImages(HWND list);

// ---- the list's characters ----

// Every character that reaches the list goes to the search, never to the list-view's own type-ahead,
// however it comes: typed (WM_CHAR, posted by TranslateMessage), sent by another program, composed by an
// input method (WM_IME_CHAR), or as a code point (WM_UNICHAR). The list is a Unicode window, so each
// arrives as UTF-16 whoever sent it.
static LRESULT OnListCharacter(WPARAM unit) { return Report(EventCharacter, static_cast<int>(unit & 0xFFFF)); }

// WM_UNICHAR carries a code point; UNICODE_NOCHAR only asks whether the window takes them.
static LRESULT OnListCodePoint(WPARAM codePoint)
{
    if (codePoint == UNICODE_NOCHAR)
        return TRUE;
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
        OnListCharacter(0xD800 + ((codePoint - 0x10000) >> 10));
        OnListCharacter(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    } else if (codePoint < 0x10000) {
        OnListCharacter(codePoint);
    }
    return FALSE;
}

static WNDPROC listViewProc;

static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:     return OnListCharacter(wParam);
    case WM_IME_CHAR: return OnListCharacter(wParam);
    case WM_UNICHAR:  return OnListCodePoint(wParam);
    }
    return CallWindowProcW(listViewProc, window, message, wParam, lParam);
}

static void SetUpList(HWND list, const std::string& heading)
{
    listViewProc = ReplaceWindowProc(list, ListProc);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_DOUBLEBUFFER);
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = Scaled(ColumnWidth);
    column.pszText = const_cast<char*>(heading.c_str());
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    if (theme.openThemeData)
        headingProc = ReplaceWindowProc(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), HeadingProc);
    SetUpListImages(list);
}

static void SetUpTextPage(HWND page, bool themed)
{
    SendMessageA(page, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    if (themed) {
        richEditProc = ReplaceWindowProc(page, ThemedBorderProc);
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
void UiListAddItem(int index, const std::u16string& text, uint32_t data, int image)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = Wide(text.c_str());
    item.lParam = static_cast<LPARAM>(data);
    item.iImage = image;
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
static void ReplacePageText(HWND page, const std::u16string& text)
{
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

// A page opens at its first line with the caret before it. Wine's rich edit leaves the caret after
// the new text, and ES_AUTOVSCROLL then scrolls a page longer than the control towards its end.
// EM_SCROLLCARET brings the view to the caret, which EM_SETSEL is not documented to do.
void UiSetPageText(const std::u16string& text)
{
    HWND page = Control(TextPageControl);
    ReplacePageText(page, text);
    SendMessageA(page, EM_SETSEL, 0, 0);
    SendMessageA(page, EM_SCROLLCARET, 0, 0);
}

// ---- the listed windows' icons ----

// A worker thread finds them, one window after the other, and leaves each with the main thread, which
// alone touches the images and the items. While it has nothing to do it waits on an event.
static HIMAGELIST listImages;                 // the list's small images; LVS_SHAREIMAGELISTS: ours to destroy
static int smallIconWidth, smallIconHeight;   // the screen's small-icon size, which grows with its DPI
static const char IconsShownProperty[] = "BrindelleIconsShown";
static const UINT_PTR IconTimer = 1;
// At the end the worker gets this long to stop between two windows (one of them may take the whole
// WM_GETICON timeout), so that ExitProcess does not end it holding a lock, the heap's for one, that the
// libraries' clean-up would then wait for.
static const DWORD IconWorkerStopMs = 100;
static const SIZE_T IconWorkerStack = 256 * 1024;

struct IconResult {
    unsigned walk;
    size_t position;   // in the walk's windows
    bool left;         // no icon: the worker has left the walk
    bool complete;     // after the walk's last window
    bool ours;         // the icon was read from a file: released once handed over
    IconKey key;
    HICON icon;
};

static struct {
    CRITICAL_SECTION lock;
    HANDLE wake;                           // a walk was handed over, or the worker is to stop
    HANDLE thread;
    // Under the lock, written by the main thread but for the results:
    unsigned walk;                         // the newest walk: the worker leaves any other at once
    unsigned handedWalk;                   // the walk handed over, and its windows until the worker takes them
    std::vector<WindowHandle> handed;
    IconFinder finder;
    bool stopping;
    std::vector<IconResult> results;       // the worker's, in order, taken by the main thread up to next
    size_t next;
    // The main thread's own:
    IconArrival arrived;
    bool waitsForPaint;                    // the newest walk is handed over once the list has been painted,
    bool painted;                          // at the timer's first turn after that
    std::vector<WindowHandle> windows;     // its windows meanwhile
} icons;

static DWORD WINAPI IconWorker(void*);

// Image 0: the system's shared icon, never released.
static void SetUpListImages(HWND list)
{
    smallIconWidth = GetSystemMetrics(SM_CXSMICON);
    smallIconHeight = GetSystemMetrics(SM_CYSMICON);
    listImages = ImageList_Create(smallIconWidth, smallIconHeight, ILC_COLOR32 | ILC_MASK, 16, 16);
    HANDLE icon = LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, smallIconWidth, smallIconHeight, LR_SHARED);
    ImageList_ReplaceIcon(listImages, -1, static_cast<HICON>(icon));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(listImages));
    InitializeCriticalSection(&icons.lock);
    icons.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // From the start, so that the program's memory is what it will stay; the worker's calls need far
    // less stack than a thread's default megabyte.
    icons.thread = CreateThread(nullptr, IconWorkerStack, IconWorker, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
}

// The image list draws the icon into its own bitmaps at their size, a big one scaled: the icon itself, a
// window's or a class's, stays its program's.
int UiAddListImage(IconHandle icon) { return ImageList_ReplaceIcon(listImages, -1, reinterpret_cast<HICON>(icon)); }
void UiResetListImages() { ImageList_SetImageCount(listImages, 1); }

void UiListSetImage(int index, int image)
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    item.iImage = image;
    SendMessageW(List(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// ---- the worker ----

// Each result is left under the lock, which also tells whether the walk is still the newest.
static bool LeaveResult(const IconResult& result)
{
    EnterCriticalSection(&icons.lock);
    icons.results.push_back(result);
    bool newest = result.walk == icons.walk && !icons.stopping;
    LeaveCriticalSection(&icons.lock);
    return newest;
}

static DWORD WINAPI IconWorker(void*)
{
    for (;;) {
        WaitForSingleObject(icons.wake, INFINITE);
        EnterCriticalSection(&icons.lock);
        unsigned walk = icons.handedWalk;
        std::vector<WindowHandle> windows;
        windows.swap(icons.handed);
        IconFinder finder = icons.finder;
        bool stopping = icons.stopping;
        LeaveCriticalSection(&icons.lock);
        if (stopping)
            return 0;
        size_t position = 0;
        for (bool newest = true; newest && position < windows.size(); position++) {
            FoundIcon found = finder(windows[position], position == 0);
            newest = LeaveResult({ walk, position, false, false, found.ours, found.key, reinterpret_cast<HICON>(found.icon) });
        }
        LeaveResult({ walk, position, true, position == windows.size(), false, 0, nullptr });
    }
}

static void StopIconWorker()
{
    if (!icons.thread)
        return;
    EnterCriticalSection(&icons.lock);
    icons.stopping = true;
    LeaveCriticalSection(&icons.lock);
    SetEvent(icons.wake);
    WaitForSingleObject(icons.thread, IconWorkerStopMs);
}

// ---- on the main thread ----

void UiFindIcons(unsigned walk, std::vector<WindowHandle>& windows, IconFinder finder, IconArrival arrived)
{
    EnterCriticalSection(&icons.lock);
    icons.walk = walk;
    icons.finder = finder;
    LeaveCriticalSection(&icons.lock);
    icons.arrived = arrived;
    icons.windows.swap(windows);
    icons.waitsForPaint = true;
    icons.painted = false;
    KillTimer(mainWindow, IconTimer);
    SetPropA(mainWindow, IconsShownProperty, nullptr);
}

// Walk 0 is none: the worker leaves the one it works on.
void UiStopFindingIcons()
{
    EnterCriticalSection(&icons.lock);
    icons.walk = 0;
    LeaveCriticalSection(&icons.lock);
}

// Nothing more of the walk is handed over; what the worker has left meanwhile is released at the next
// walk's first turn.
static void DropIcons()
{
    UiStopFindingIcons();
    icons.waitsForPaint = icons.painted = false;
    KillTimer(mainWindow, IconTimer);
}

static void HandIconsOver()
{
    icons.painted = false;
    EnterCriticalSection(&icons.lock);
    icons.handedWalk = icons.walk;
    icons.handed.swap(icons.windows);
    LeaveCriticalSection(&icons.lock);
    if (!icons.thread)
        KillTimer(mainWindow, IconTimer);   // no worker, no icons: every window keeps the default
    SetEvent(icons.wake);
}

// A paint comes after every message posted meanwhile, so the walk's icons are asked for once the list
// has painted its items: at the timer's first turn, so that the paint itself stays as short as it was.
static LRESULT OnListCustomDraw(const NMCUSTOMDRAW& draw)
{
    if (draw.dwDrawStage == CDDS_PREPAINT && icons.waitsForPaint)
        return CDRF_NOTIFYPOSTPAINT;
    if (draw.dwDrawStage == CDDS_POSTPAINT && icons.waitsForPaint) {
        icons.waitsForPaint = false;
        icons.painted = true;
        SetTimer(mainWindow, IconTimer, USER_TIMER_MINIMUM, nullptr);
    }
    return CDRF_DODEFAULT;
}

// Asked before it removes all its items, the list is told not to report each one: a rebuild of
// thousands of items then spares as many notifications.
static LRESULT OnMainNotify(HWND window, WPARAM wParam, LPARAM lParam)
{
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.hwndFrom == List() && header.code == NM_CUSTOMDRAW)
        return OnListCustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
    if (header.hwndFrom == List() && header.code == LVN_DELETEALLITEMS)
        return TRUE;
    return DefWindowProcA(window, WM_NOTIFY, wParam, lParam);
}

static bool TakeResult(IconResult& result)
{
    EnterCriticalSection(&icons.lock);
    bool taken = icons.next < icons.results.size();
    if (taken) {
        result = icons.results[icons.next++];
    } else {
        icons.results.clear();
        icons.next = 0;
    }
    LeaveCriticalSection(&icons.lock);
    return taken;
}

// The timer runs from the newest walk's paint until the worker has left it: older walks' results that
// are left then are dropped on the way.
static void HandOverIcon(const IconResult& result)
{
    bool newest = result.walk == icons.walk;
    if (!result.left)
        icons.arrived(result.walk, result.position, result.key, reinterpret_cast<IconHandle>(result.icon));
    else if (newest)
        KillTimer(mainWindow, IconTimer);
    if (result.complete && newest)
        SetPropA(mainWindow, IconsShownProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(result.walk)));
    if (result.ours)
        DestroyIcon(result.icon);
}

// Each turn hands over what has arrived, and ends early once input waits: the timer's message comes after
// input and painting, so that the icons hold neither up for long.
static LRESULT OnIconTimer()
{
    if (icons.painted)
        HandIconsOver();
    IconResult result;
    for (int handed = 1; TakeResult(result); handed++) {
        HandOverIcon(result);
        if (handed % 16 == 0 && HIWORD(GetQueueStatus(QS_INPUT)))
            break;
    }
    return 0;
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

// The item chosen is returned rather than posted, so that nothing posted by another program meanwhile can
// pass for it.
int UiTrackPopupMenu()
{
    POINT pointer;
    GetCursorPos(&pointer);
    SetForegroundWindow(mainWindow);
    return static_cast<int>(TrackPopupMenu(popupMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, pointer.x - 1, pointer.y - 1, 0,
                                           mainWindow, nullptr));
}

void UiInstallShortcuts(const std::vector<Shortcut>& shortcuts)
{
    std::vector<ACCEL> entries;
    for (const auto& key : shortcuts)
        entries.push_back({ static_cast<BYTE>(FVIRTKEY | (key.shift ? FSHIFT : 0)), static_cast<WORD>(key.virtualKey),
                            static_cast<WORD>(key.command) });
    shortcutTable = CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

void UiShowErrorBox(const char16_t* title, const char16_t* text)
{
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    MessageBoxW(process == GetCurrentProcessId() ? foreground : nullptr, reinterpret_cast<const wchar_t*>(text),
                reinterpret_cast<const wchar_t*>(title), MB_OK);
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


void UiRunEventLoop(EventHandler handler)
{
    eventHandler = handler;
    MSG message;
    while (!loopEnds && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!TakeShortcut(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Reported after the control under the pointer has handled the press, so a list entry is selected first.
        if (message.message == WM_RBUTTONDOWN)
            Report(EventRightButton, 0);
    }
    eventHandler = nullptr;
}

void UiReleaseUserInterface()
{
    StopIconWorker();
    if (mainWindow)
        DestroyWindow(mainWindow);
    ImageList_Destroy(listImages);
    if (shortcutTable)
        DestroyAcceleratorTable(shortcutTable);
    if (popupMenu)
        DestroyMenu(popupMenu);
    UnregisterClassA(MainWindowClass, GetModuleHandleA(nullptr));
    mainWindow = nullptr;
    listImages = nullptr;
    std::fill(std::begin(controls), std::end(controls), nullptr);
    shortcutTable = nullptr;
    popupMenu = nullptr;
}
