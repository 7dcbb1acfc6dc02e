// The list's one column and its heading, whose area past the column's end is drawn with the theme's
// own part for a header's right end.
#include "ui/win32/toolkit_win32.h"

#include <commctrl.h>
#include <vssym32.h>

static const int ColumnWidth = 572;   // at 96 DPI, a few pixels short of the list's inner width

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

void SetUpListColumn(HWND list, const std::string& heading)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = Scaled(ColumnWidth);
    column.pszText = const_cast<char*>(heading.c_str());
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    if (theme.openThemeData)
        headingProc = ReplaceWindowProc(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), HeadingProc);
}

void UiSetListHeading(const std::u16string& heading)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = Wide(heading.c_str());
    SendMessageW(List(), LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}
