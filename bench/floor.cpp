// The benchmark's floors: programs of the switcher's kind that do the least, with none of its code. Each
// opens the switcher's main window (class style, size, place, DPI scaling) with its list-view (control 1:
// styles, double buffering, font, heading), focuses the list and pumps messages until it is closed.
// They differ in what they list, at start and again on any WM_COMMAND that no control sent:
//   bench_floor bare [snapshot]     nothing: the list stays empty
//   bench_floor titles [snapshot]   every non-empty title as read, with its window's handle, item 0
//                                   selected: no filter and no label, so below what a correct listing does
//   bench_floor styled [snapshot]   a correct listing with the default filter: the title, style and
//                                   extended style of every window; listed when visible, not a tool window
//                                   and titled other than this window; labels trimmed of spaces and
//                                   followed by the state word; each item carries its window's handle;
//                                   item 0 selected and focused
//   bench_floor full                the whole of what the switcher's refresh must do, in its whole window
//                                   (as `controls`, the rich-edit library from the system directory): one
//                                   EnumWindows; each window's style, extended style and UTF-16 title; the
//                                   cloak of each visible window (dwmapi.dll from the system directory); a
//                                   second EnumWindows after the reads; listed as `styled`, but only the
//                                   windows of both snapshots, so that none made a child meanwhile is listed
//   bench_floor full names          the same, reading besides each listed window's process
//                                   (GetWindowThreadProcessId) and, once per process, its program's file
//                                   (OpenProcess for PROCESS_QUERY_LIMITED_INFORMATION, then
//                                   QueryFullProcessImageNameW); the handle and the name are kept while the
//                                   process has listed windows and let go after the first walk without any
//   bench_floor full names resident the same walk with its snapshots by EnumDesktopWindows, the list with a
//                                   small-icon image list (image 0 the system's application icon, every
//                                   item's image); hidden at start and registered on Ctrl+Alt+W: on the key
//                                   it walks, fills, shows the window, makes it the foreground window and
//                                   focuses the list; Escape hides it again
// The walk: the GetWindow chain from FindWindowA with titles by GetWindowTextA, or with `snapshot` one
// EnumWindows with titles by GetWindowTextW. Items go in as the walk meets them (`full`: after the second
// snapshot), repainting held.
// With `controls` the window also holds the switcher's four other controls, created after the list as it
// creates them: the rich-edit text page (its library loaded first, the page then hidden and disabled, as
// on the list page) and three push buttons.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <stdlib.h>

enum Listing { ListNothing, ListTitles, ListStyled, ListFull };
static Listing listing;
static bool snapshot, allControls, programNames, resident;
static HWND list;
static int dpi = 96;

// "Brindelle floor" and the floor's arguments: each floor excludes its own title, as the switcher does,
// and lists the others, as the switcher lists them all, so that every list run side by side has as
// many rows as the switcher's.
static wchar_t OwnTitleW[128] = L"Brindelle floor";
static char OwnTitleA[128] = "Brindelle floor";
static const wchar_t MaximizedW[] = L" - Maximis\u00E9", MinimizedW[] = L" - R\u00E9duit";
static const char MaximizedA[] = " - Maximis\xE9", MinimizedA[] = " - R\xE9" "duit";   // Windows-1252

static int items;   // inserted so far in this listing

static int ReadTitle(HWND window, char* title, int count) { return GetWindowTextA(window, title, count); }
static int ReadTitle(HWND window, wchar_t* title, int count) { return GetWindowTextW(window, title, count); }

template <typename Item, typename Char>
static void InsertItem(UINT message, Char* text, HWND window)
{
    Item item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | (resident ? LVIF_IMAGE : 0u);
    item.iItem = items++;
    item.iImage = 0;
    item.pszText = text;
    item.lParam = reinterpret_cast<LPARAM>(window);
    SendMessageA(list, message, 0, reinterpret_cast<LPARAM>(&item));
}

static void Insert(char* text, HWND window) { InsertItem<LVITEMA>(LVM_INSERTITEMA, text, window); }
static void Insert(wchar_t* text, HWND window) { InsertItem<LVITEMW>(LVM_INSERTITEMW, text, window); }

template <typename Char>
static bool Same(const Char* a, const Char* b)
{
    while (*a && *a == *b)
        a++, b++;
    return *a == *b;
}

template <typename Char>
static void Append(Char* to, const Char* from)
{
    while (*from)
        *to++ = *from++;
    *to = 0;
}

// The cloak, asked as the switcher asks it: DWMWA_CLOAKED (14) through dwmapi.dll, loaded by `full`.
using DwmGetWindowAttributeCall = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
static DwmGetWindowAttributeCall getWindowAttribute;

static bool Cloaked(HWND window)
{
    DWORD cloaked = 0;
    return getWindowAttribute && getWindowAttribute(window, 14, &cloaked, sizeof cloaked) == S_OK && cloaked;
}

// The window's label in title (256 + 16 units: a title of at most 255, then the state word) when the
// default filter lets it through, or null.
template <typename Char>
static Char* Label(HWND window, Char* title, const Char* ownTitle, const Char* maximized, const Char* minimized)
{
    LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    int length = ReadTitle(window, title, 256);
    if (!(style & WS_VISIBLE) || (listing == ListFull && Cloaked(window)) || (exStyle & WS_EX_TOOLWINDOW) ||
        length <= 0 || Same<Char>(title, ownTitle))
        return nullptr;
    int first = 0;
    while (first < length && title[first] == ' ')
        first++;
    while (length > first && title[length - 1] == ' ')
        length--;
    title[length] = 0;
    if (style & WS_MAXIMIZE)
        Append(title + length, maximized);
    else if (style & WS_MINIMIZE)
        Append(title + length, minimized);
    return title + first;
}

template <typename Char>
static void ListWindow(HWND window, const Char* ownTitle, const Char* maximized, const Char* minimized)
{
    Char title[256 + 16];
    if (listing == ListTitles) {
        if (ReadTitle(window, title, 256) > 0)
            Insert(title, window);
        return;
    }
    if (Char* label = Label(window, title, ownTitle, maximized, minimized))
        Insert(label, window);
}

static void ListOne(HWND window)
{
    if (snapshot)
        ListWindow<wchar_t>(window, OwnTitleW, MaximizedW, MinimizedW);
    else
        ListWindow<char>(window, OwnTitleA, MaximizedA, MinimizedA);
}

static BOOL CALLBACK ListEnumerated(HWND window, LPARAM)
{
    ListOne(window);
    return TRUE;
}

// ---- full: two snapshots ----

struct Snapshot {
    HWND* windows;
    int count, size;
};

static void* Grown(void* block, int bytes)
{
    return block ? HeapReAlloc(GetProcessHeap(), 0, block, bytes) : HeapAlloc(GetProcessHeap(), 0, bytes);
}

static BOOL CALLBACK AddToSnapshot(HWND window, LPARAM data)
{
    Snapshot* snapshot = reinterpret_cast<Snapshot*>(data);
    if (snapshot->count == snapshot->size) {
        snapshot->size = snapshot->size ? 2 * snapshot->size : 1024;
        snapshot->windows = static_cast<HWND*>(Grown(snapshot->windows, snapshot->size * sizeof(HWND)));
    }
    snapshot->windows[snapshot->count++] = window;
    return TRUE;
}

static Snapshot TakeSnapshot()
{
    Snapshot snapshot = {};
    if (resident)
        EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), AddToSnapshot, reinterpret_cast<LPARAM>(&snapshot));
    else
        EnumWindows(AddToSnapshot, reinterpret_cast<LPARAM>(&snapshot));
    return snapshot;
}

// ---- full names: each listed window's program ----

// A process seen in the walks, its handle held while it has listed windows so that its id is not
// reused meanwhile; a process that cannot be opened keeps a null handle and an empty name.
struct Program {
    DWORD process;
    HANDLE handle;
    int walk;   // the last walk that listed a window of it
    wchar_t name[MAX_PATH];
};
static Program* programs;
static int programCount, programSize, walks;

static const DWORD QueryLimitedInformation = 0x1000;   // PROCESS_QUERY_LIMITED_INFORMATION

static void ReadProgram(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    for (int i = 0; i < programCount; i++)
        if (programs[i].process == process) {
            programs[i].walk = walks;
            return;
        }
    if (programCount == programSize) {
        programSize = programSize ? 2 * programSize : 64;
        programs = static_cast<Program*>(Grown(programs, programSize * sizeof(Program)));
    }
    Program& program = programs[programCount++];
    program.process = process;
    program.walk = walks;
    program.name[0] = 0;
    program.handle = OpenProcess(QueryLimitedInformation, FALSE, process);
    DWORD size = MAX_PATH;
    if (program.handle && !QueryFullProcessImageNameW(program.handle, 0, program.name, &size))
        program.name[0] = 0;
}

// The processes of whose windows this walk listed none are let go.
static void ForgetUnlistedPrograms()
{
    int kept = 0;
    for (int i = 0; i < programCount; i++) {
        if (programs[i].walk == walks)
            programs[kept++] = programs[i];
        else if (programs[i].handle)
            CloseHandle(programs[i].handle);
    }
    programCount = kept;
}

static int ByHandle(const void* a, const void* b)
{
    uintptr_t x = reinterpret_cast<uintptr_t>(*static_cast<const HWND*>(a));
    uintptr_t y = reinterpret_cast<uintptr_t>(*static_cast<const HWND*>(b));
    return x < y ? -1 : x > y;
}

struct Candidate {
    HWND window;
    wchar_t* label;   // within title
    wchar_t title[256 + 16];
};

// The windows of the first snapshot that pass, read in its order, and then listed only when the second
// snapshot, taken after the reads, still holds them.
static void ListBothSnapshots()
{
    Snapshot first = TakeSnapshot();
    Candidate* candidates = static_cast<Candidate*>(Grown(nullptr, (first.count + 1) * sizeof(Candidate)));
    int passed = 0;
    walks++;
    for (int i = 0; i < first.count; i++) {
        Candidate& candidate = candidates[passed];
        candidate.window = first.windows[i];
        candidate.label = Label<wchar_t>(candidate.window, candidate.title, OwnTitleW, MaximizedW, MinimizedW);
        if (candidate.label && programNames)
            ReadProgram(candidate.window);
        passed += candidate.label != nullptr;
    }
    if (programNames)
        ForgetUnlistedPrograms();
    Snapshot second = TakeSnapshot();
    qsort(second.windows, second.count, sizeof(HWND), ByHandle);
    for (int i = 0; i < passed; i++)
        if (bsearch(&candidates[i].window, second.windows, second.count, sizeof(HWND), ByHandle))
            Insert(candidates[i].label, candidates[i].window);
    HeapFree(GetProcessHeap(), 0, candidates);
    HeapFree(GetProcessHeap(), 0, first.windows);
    HeapFree(GetProcessHeap(), 0, second.windows);
}

// Repainting comes back while the list is marked hidden, so that the list-view does not draw its scroll
// bar at once (about 20 ms under Wine); the list is then shown and invalidated whole, and paints once.
static void List()
{
    if (listing == ListNothing)
        return;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    items = 0;
    if (listing == ListFull)
        ListBothSnapshots();
    else if (snapshot)
        EnumWindows(ListEnumerated, 0);
    else
        for (HWND window = FindWindowA(nullptr, nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
            ListOne(window);
    DefWindowProcA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    DefWindowProcA(list, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    LVITEMA state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

// A command that no control sent lists again, as the switcher's refresh does.
static LRESULT OnFloorCommand(LPARAM control)
{
    if (!control)
        List();
    return 0;
}

// The resident key: the walk, then the window shown in front with the list focused.
static LRESULT OnFloorHotkey(HWND window)
{
    List();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(list);
    return 0;
}

static LRESULT OnFloorDestroy()
{
    PostQuitMessage(0);
    return 0;
}

static LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return OnFloorCommand(lParam);
    case WM_HOTKEY:  return OnFloorHotkey(window);
    case WM_DESTROY: return OnFloorDestroy();
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static int Scaled(int pixels) { return MulDiv(pixels, dpi, 96); }

// A visible child of the main window in the stock GUI font, placed in pixels at 96 DPI.
static HWND Child(HWND parent, int id, const char* className, DWORD exStyle, DWORD style, int x, int y, int width,
                  int height)
{
    HWND child = CreateWindowExA(exStyle, className, "", WS_CHILD | WS_VISIBLE | style, Scaled(x), Scaled(y),
                                 Scaled(width), Scaled(height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

static bool Is(const char* a, const char* b) { return Same<char>(a, b); }

// By full path, as the switcher loads its libraries.
static HMODULE LoadFromSystemDirectory(const char* name)
{
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH - 20);
    if (!length || length >= MAX_PATH - 20)
        return nullptr;
    path[length] = '\\';
    Append(path + length + 1, name);
    return LoadLibraryA(path);
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        if (Is(argv[i], "titles"))
            listing = ListTitles;
        else if (Is(argv[i], "styled"))
            listing = ListStyled;
        else if (Is(argv[i], "snapshot"))
            snapshot = true;
        else if (Is(argv[i], "controls"))
            allControls = true;
        else if (Is(argv[i], "full"))
            listing = ListFull, snapshot = allControls = true;
        else if (Is(argv[i], "names"))
            programNames = true;
        else if (Is(argv[i], "resident"))
            resident = true;
    }
    int at = 15;   // after "Brindelle floor"
    for (int i = 1; i < argc; i++) {
        if (at < 126)
            OwnTitleA[at++] = ' ';
        for (const char* c = argv[i]; *c && at < 126; c++)
            OwnTitleA[at++] = *c;
    }
    OwnTitleA[at] = 0;
    for (int i = 0; i <= at; i++)
        OwnTitleW[i] = static_cast<unsigned char>(OwnTitleA[i]);
    bool full = listing == ListFull;
    INITCOMMONCONTROLSEX classes = { sizeof classes, ICC_LISTVIEW_CLASSES | (full ? ICC_STANDARD_CLASSES : 0u) };
    InitCommonControlsEx(&classes);
    if (full) {
        LoadFromSystemDirectory("riched20.dll");
        if (HMODULE dwmapi = LoadFromSystemDirectory("dwmapi.dll"))
            getWindowAttribute = reinterpret_cast<DwmGetWindowAttributeCall>(
                reinterpret_cast<void*>(GetProcAddress(dwmapi, "DwmGetWindowAttribute")));
    } else if (allControls) {
        LoadLibraryA("RICHED20.DLL");
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "BrindelleBenchFloor";
    RegisterClassA(&windowClass);

    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const DWORD style = WS_CAPTION | WS_SYSMENU;
    RECT frame = { 0, 0, Scaled(600), Scaled(400) };
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    width = width < screenWidth ? width : screenWidth;
    height = height < screenHeight ? height : screenHeight;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, OwnTitleA, style, (screenWidth - width) / 2,
                                  (screenHeight - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
    if (!resident)
        ShowWindow(window, SW_SHOWNORMAL);
    list = Child(window, 1, WC_LISTVIEWA, WS_EX_CLIENTEDGE,
                 WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS, 10, 10, 580, 345);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_DOUBLEBUFFER);
    char heading[] = "Nom de la fen\xEA" "tre";
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = Scaled(572);
    column.pszText = heading;
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    if (allControls) {
        HWND page = Child(window, 2, RICHEDIT_CLASSA, WS_EX_CLIENTEDGE, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                          ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN, 10, 10, 580, 345);
        SendMessageA(page, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
        const DWORD button = WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
        Child(window, 3, "Button", 0, button, 10, 365, 150, 25);
        Child(window, 4, "Button", 0, button, 235, 365, 150, 25);
        Child(window, 5, "Button", 0, button, 440, 365, 150, 25);
        EnableWindow(page, FALSE);
        ShowWindow(page, SW_HIDE);
    }
    if (resident) {
        // As the switcher's list: the system's small-icon size, the application icon as image 0.
        int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
        HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 16, 16);
        ImageList_ReplaceIcon(images, -1, static_cast<HICON>(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, width,
                                                                        height, LR_SHARED)));
        SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
        RegisterHotKey(window, 1, MOD_CONTROL | MOD_ALT | 0x4000, 'W');   // 0x4000: MOD_NOREPEAT
    } else {
        List();
        SetFocus(list);
    }

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (resident && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            ShowWindow(window, SW_HIDE);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
