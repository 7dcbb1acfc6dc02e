// The list of windows: its items rebuilt whole, their texts and data, the selection, and the characters
// typed on it, which go to the search.
#include "ui/win32/toolkit_win32.h"

#include <commctrl.h>

// ---- the characters ----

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

void SetUpList(HWND list, const std::string& heading)
{
    listViewProc = ReplaceWindowProc(list, ListProc);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_DOUBLEBUFFER);
    SetUpListColumn(list, heading);
    SetUpListImages(list);
}

// Asked before it removes all its items, the list is told not to report each one: a rebuild of
// thousands of items then spares as many notifications.
LRESULT OnListNotify(HWND window, WPARAM wParam, LPARAM lParam)
{
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.hwndFrom == List() && header.code == NM_CUSTOMDRAW)
        return OnListCustomDraw(header);
    if (header.hwndFrom == List() && header.code == LVN_DELETEALLITEMS)
        return TRUE;
    return DefWindowProcA(window, WM_NOTIFY, wParam, lParam);
}

// ---- the items ----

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
