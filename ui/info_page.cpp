// Builds the information page: label, styles with every flag named, handles and values.
#include "ui/info_page.h"

#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/text_format.h"
#include "winlist/window_list.h"
#include "winlist/window_manager.h"

// Puts the details of one window on the text page. ShowInfoPage takes the window from
// CommandTarget, reads its values, joins them into one text, sets that text and then switches to
// the page. The two name functions match a style word against their tables and return the names in
// table order, each followed by a space, which the page turns into line breaks. Nothing is kept
// between calls.
struct StyleName {
    const char* name;
    uint32_t mask;   // the name holds when every bit of the mask is set; a mask of 0 holds only for 0
};

// Alphabetical but for WS_OVERLAPPED; rows that share a mask are all named.
static const StyleName StyleTable[] = {
    /* name                   mask */
    { "WS_BORDER",            0x00800000 },
    { "WS_CAPTION",           0x00C00000 },
    { "WS_CHILD",             0x40000000 },
    { "WS_CHILDWINDOW",       0x40000000 },
    { "WS_CLIPCHILDREN",      0x02000000 },
    { "WS_CLIPSIBLINGS",      0x04000000 },
    { "WS_DISABLED",          0x08000000 },
    { "WS_DLGFRAME",          0x00400000 },
    { "WS_GROUP",             0x00020000 },
    { "WS_HSCROLL",           0x00100000 },
    { "WS_ICONIC",            0x20000000 },
    { "WS_MAXIMIZE",          0x01000000 },
    { "WS_MAXIMIZEBOX",       0x00010000 },
    { "WS_MINIMIZE",          0x20000000 },
    { "WS_MINIMIZEBOX",       0x00020000 },
    { "WS_OVERLAPPEDWINDOW",  0x00CF0000 },
    { "WS_POPUP",             0x80000000 },
    { "WS_POPUPWINDOW",       0x80880000 },
    { "WS_SIZEBOX",           0x00040000 },
    { "WS_SYSMENU",           0x00080000 },
    { "WS_TABSTOP",           0x00010000 },
    { "WS_THICKFRAME",        0x00040000 },
    { "WS_TILEDWINDOW",       0x00CF0000 },
    { "WS_VISIBLE",           0x10000000 },
    { "WS_VSCROLL",           0x00200000 },
    { "WS_OVERLAPPED",        0x00000000 },
};

// WS_EX_RIGHTSCROLLBAR has the value 0, and the page names it for every window.
static const StyleName ExStyleTable[] = {
    /* name                      mask */
    { "WS_EX_NOPARENTNOTIFY",    0x00000004 },
    { "WS_EX_OVERLAPPEDWINDOW",  0x00000300 },
    { "WS_EX_PALETTEWINDOW",     0x00000188 },
    { "WS_EX_RIGHT",             0x00001000 },
    { "WS_EX_RIGHTSCROLLBAR",    0x00000000 },
    { "WS_EX_RTLREADING",        0x00002000 },
    { "WS_EX_STATICEDGE",        0x00020000 },
    { "WS_EX_TOOLWINDOW",        0x00000080 },
    { "WS_EX_TOPMOST",           0x00000008 },
    { "WS_EX_TRANSPARENT",       0x00000020 },
    { "WS_EX_WINDOWEDGE",        0x00000100 },
};

// A row matches when all its mask bits are set, so combined styles appear beside their parts:
// 0x00C00000 gives WS_BORDER, WS_CAPTION and WS_DLGFRAME, while 0x00800000 gives WS_BORDER alone.
// A mask of 0 would pass that test for any value, so zeroOnlyForZero decides: true names the row
// only for value 0, false names it always.
template <size_t N>
static std::string Names(const StyleName (&table)[N], uint32_t value, bool zeroOnlyForZero)
{
    std::string names;
    for (const auto& row : table)
        if (row.mask ? (value & row.mask) == row.mask : (!zeroOnlyForZero || value == 0))
            names += std::string(row.name) + ' ';
    return names;
}

std::string StyleNames(uint32_t style) { return Names(StyleTable, style, true); }
std::string ExStyleNames(uint32_t exStyle) { return Names(ExStyleTable, exStyle, false); }

// Relies on the names holding no space of their own. The last name's space becomes a line break
// too, so the next field starts on a new line, and an empty list adds none.
static std::string OneNamePerLine(const std::string& names) { return ReplaceAll(names, " ", "\r\n"); }

void ShowInfoPage()
{
    WindowEntry target = CommandTarget();
    WindowHandle window = target.handle;
    // A window can become a child after it was listed; returning here leaves the current page and
    // its text as they were.
    if (!window || WmIsChildWindow(window))
        return;
    const std::u16string& label = target.label;
    uint32_t style = WmWindowLong(window, LongStyle);
    uint32_t exStyle = WmWindowLong(window, LongExStyle);
    uint32_t parent = WmWindowLong(window, LongParent);
    uint32_t id = WmWindowLong(window, LongId);
    uint32_t instance = WmWindowLong(window, LongInstance);
    uint32_t userData = WmWindowLong(window, LongUserData);
    uint32_t wndProc = WmWindowLong(window, LongWndProc);
    // The label is joined as UTF-16 and never passes through the ANSI conversion, which could not
    // carry every script.
    UiSetPageText(u"Name = " + label + WmFromAnsi("\r\n"
                  "Style = 0x" + HexForm(style) + "\r\n" + OneNamePerLine(StyleNames(style)) +
                  "ExStyle = 0x" + HexForm(exStyle) + "\r\n" + OneNamePerLine(ExStyleNames(exStyle)) +
                  "hWnd = 0x" + HexForm(window) + "\r\n" +
                  "hWndParent = " + DecimalForm(parent) + "\r\n" +
                  "ID = " + DecimalForm(id) + "\r\n" +
                  "hInstance = " + DecimalForm(instance) + "\r\n" +
                  "UserData = " + DecimalForm(userData) + "\r\n" +
                  "WndProc = " + WideHexForm(wndProc) + "\r\n" +
                  "Escap to return"));
    ShowPage(TextPage);
}
