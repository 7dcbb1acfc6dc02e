// The main window's five controls: their table of classes, styles and places, their creation, and the
// focus, enabling and showing of each by its number.
#include "ui/win32/toolkit_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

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
HWND Control(int control) { return control > 0 && control < ControlSlots ? controls[control] : nullptr; }
HWND List() { return controls[ListControl]; }
void ForgetControls() { std::fill(std::begin(controls), std::end(controls), nullptr); }

// A control's window procedure is replaced by one of ours that hands every other message on to the one
// it had, kept beside it: the common controls' subclassing would look its data up in a window property
// for each message, a round trip to the window manager under Wine, and the list takes one message for
// every item a refresh inserts.
WNDPROC ReplaceWindowProc(HWND window, WNDPROC procedure)
{
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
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
