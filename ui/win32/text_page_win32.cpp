// The text page, a rich edit: its whole text replaced as UTF-16, and the themed border drawn in place
// of the sunken client edge while visual styles are on.
#include "ui/win32/toolkit_win32.h"

#include <richedit.h>
#include <vssym32.h>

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

void SetUpTextPage(HWND page, bool themed)
{
    SendMessageA(page, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    if (themed) {
        richEditProc = ReplaceWindowProc(page, ThemedBorderProc);
        SetWindowPos(page, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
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
