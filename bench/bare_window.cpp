// The start-up floors: the least a program of this kind does before a user can see it, with nothing of
// the switcher in it. It registers a class, opens a window of the switcher's size and style with a
// report list-view (control 1), shows it and pumps messages until it is closed. With `list` it also
// fills the list from a bare walk of the top-level windows (titles only) and selects the first item,
// the least a switcher does before its list is ready.
#include <windows.h>
#include <commctrl.h>

#include <cstring>

static LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The walk first, the insertions after it with repainting held, as inserting while walking costs far more.
static void FillFromBareWalk(HWND list)
{
    const int most = 8192;
    auto titles = static_cast<char(*)[64]>(HeapAlloc(GetProcessHeap(), 0, most * 64));
    int count = 0;
    for (HWND window = FindWindowA(nullptr, nullptr); titles && window && count < most; window = GetWindow(window, GW_HWNDNEXT)) {
        char title[257];
        if (GetWindowTextA(window, title, 256) > 0) {
            lstrcpynA(titles[count], title, 64);
            count++;
        }
    }
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < count; i++) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = titles[i];
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    HeapFree(GetProcessHeap(), 0, titles);
    LVITEMA state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX classes = { sizeof classes, ICC_LISTVIEW_CLASSES };
    InitCommonControlsEx(&classes);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "BrindelleBenchFloor";
    RegisterClassA(&windowClass);

    const DWORD style = WS_CAPTION | WS_SYSMENU;
    RECT frame = { 0, 0, 600, 400 };
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Floor", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT |
                                LVS_SINGLESEL, 10, 10, 580, 345, window, reinterpret_cast<HMENU>(1), instance, nullptr);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 572;
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ShowWindow(window, SW_SHOWNORMAL);
    if (argc > 1 && !std::strcmp(argv[1], "list"))
        FillFromBareWalk(list);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
