// Reading other processes' windows: texts, styles, rectangles, focus, list-view items across
// processes, and what only the program's own process can read (menus, fonts) through the probe DLL.
#include "e2e.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "probe.h"

// A sent message to a hung window would block the driver; these give up after this long.
static const UINT SendTimeoutMs = 5000;

// Gives back failed when the window hangs or does not answer in time, and otherwise the window's
// own result. With the default of 0 a timeout looks the same as a real answer of 0, so a caller
// that must tell them apart passes a value the message cannot give, as ListSelectedIndex does with
// -2.
static LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed = 0)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, SendTimeoutMs, &result))
        return failed;
    return static_cast<LRESULT>(result);
}

std::string WindowText(HWND window)
{
    // An unanswered length reads as 0, which leaves a one-byte buffer and so an empty text.
    // WM_GETTEXT counts the terminating null in the size it is given but not in the number it
    // returns, hence the extra byte here and the cut to copied below.
    int length = static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    int copied = static_cast<int>(Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0])));
    text.resize(copied > 0 ? copied : 0);
    return text;
}

std::string ClassOf(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }
int IdOf(HWND window) { return static_cast<int>(GetWindowLongA(window, GWL_ID)); }

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// A client rectangle starts at 0,0, so right and bottom are also its width and height; callers
// rely on that until they map it to the screen. A failed call leaves all four at 0.
RECT ClientRectOf(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    return rect;
}

RECT WindowRectOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

RECT RectInParent(HWND child)
{
    RECT rect = WindowRectOf(child);
    // The rectangle is passed as two points, its top left and bottom right corners, and goes from
    // screen coordinates to those of the parent's client area. With no parent, the target is the
    // screen and nothing changes.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND Control(const Program& program, int id) { return program.main ? GetDlgItem(program.main, id) : nullptr; }

// What CollectWindow gets through the LPARAM of EnumWindows: the filter to apply and the list to
// fill. A null className lets every class through.
struct WindowSearch {
    DWORD processId;
    const char* className;
    std::vector<HWND> found;
};

static BOOL CALLBACK CollectWindow(HWND window, LPARAM data)
{
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(data);
    if (ProcessOf(window) == search.processId && (!search.className || ClassOf(window) == search.className))
        search.found.push_back(window);
    // TRUE keeps the enumeration going, so that all matching windows are collected and not just
    // the first.
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const char* className)
{
    WindowSearch search = { processId, className, {} };
    // EnumWindows returns only when the last callback is done, so passing the address of a local
    // is enough.
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FocusedWindow(const Program& program)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // Thread id 0 must be refused here: GetGUIThreadInfo would take it as the foreground thread
    // and report the focus of some other program.
    if (!program.info.dwThreadId || !GetGUIThreadInfo(program.info.dwThreadId, &info))
        return nullptr;
    return info.hwndFocus;
}

int FocusedControlId(const Program& program)
{
    HWND focus = FocusedWindow(program);
    // Only a direct child of the main window counts. Focus in a dialog, in a nested child or
    // nowhere gives 0, and so does focus on the main window itself.
    return focus && program.main && GetParent(focus) == program.main ? IdOf(focus) : 0;
}

// ---- list-view across processes ----

// A block of memory inside another process, freed with it.
struct RemoteBlock {
    HANDLE process = nullptr;
    // An address in the other process: here it serves for arithmetic and for Write and Read, and
    // must never be dereferenced. It stays null when the process cannot be opened or the
    // allocation fails, so callers test it before using the block.
    char* address = nullptr;
    RemoteBlock(HWND owner, size_t size)
    {
        process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                              FALSE, ProcessOf(owner));
        if (process)
            address = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE,
                                                        PAGE_READWRITE));
    }
    ~RemoteBlock()
    {
        // The memory goes first because freeing it needs the process handle that is closed next.
        // MEM_RELEASE demands a size of 0 and gives back the whole allocation.
        if (address)
            VirtualFreeEx(process, address, 0, MEM_RELEASE);
        if (process)
            CloseHandle(process);
    }
    bool Write(size_t offset, const void* data, size_t size)
    {
        return WriteProcessMemory(process, address + offset, data, size, nullptr);
    }
    bool Read(size_t offset, void* data, size_t size)
    {
        return ReadProcessMemory(process, address + offset, data, size, nullptr);
    }
};

static const size_t RemoteTextSize = 4096;   // labels are at most 255 bytes, headings shorter

// ---- UTF-16 text ----

std::wstring Utf16(const std::string& ansi)
{
    // In the ANSI code page no character takes more UTF-16 units than it has bytes, so one unit
    // for each byte is room enough; the resize then cuts to what was written. An empty input
    // converts nothing and stays empty.
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                                    static_cast<int>(wide.size())));
    return wide;
}

std::string Printable(const std::wstring& text)
{
    std::string shown;
    char unit[16];
    for (wchar_t c : text) {
        std::snprintf(unit, sizeof unit, c >= 32 && c < 127 ? "%c" : "\\u%04X", static_cast<unsigned>(c));
        shown += unit;
    }
    return "\"" + shown + "\"";
}

// ---- list-view items ----

std::vector<ListItem> ListItems(HWND list)
{
    std::vector<ListItem> items;
    int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
    // The system does not carry list-view structures across processes: the list would take the
    // pointer as one of its own. So the LVITEMA is placed in the list's process, with the text
    // buffer right behind it.
    RemoteBlock block(list, sizeof(LVITEMA) + RemoteTextSize);
    if (!block.address)
        return items;
    for (int index = 0; index < count; index++) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE;
        item.iItem = index;
        // The list reports only the state bits named here; without the mask the selected and
        // focused flags would not come back.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // This pointer is followed by the list, so it has to be the remote address, not that of
        // the local text array.
        item.pszText = block.address + sizeof(LVITEMA);
        item.cchTextMax = RemoteTextSize;
        char text[RemoteTextSize] = "";
        block.Write(0, &item, sizeof item);
        // One zero byte empties the remote buffer before each request. If the list then fails to
        // answer, the item reads as an empty label and not as the label of the item before it.
        block.Write(sizeof item, text, 1);
        Send(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(block.address));
        block.Read(0, &item, sizeof item);
        block.Read(sizeof item, text, sizeof text);
        text[sizeof text - 1] = '\0';
        ListItem read;
        read.text = text;
        // Cut to 32 bits in the same way as HandleOf cuts a window handle, which is what lets
        // IndexOf compare the two.
        read.data = static_cast<uint32_t>(item.lParam);
        read.state = item.state & (LVIS_SELECTED | LVIS_FOCUSED);
        read.image = item.iImage;
        items.push_back(read);
    }
    return items;
}

// The icon's rectangle asked of the list in its own process's memory, then its pixels from the screen.
testing::AssertionResult ReadItemIcon(HWND list, int index, ShownIcon& icon)
{
    RemoteBlock block(list, sizeof(RECT));
    // LVM_GETITEMRECT reads the wanted part of the item from left and then overwrites all four
    // fields with the answer. That is why the rectangle is written to the remote block before the
    // message is sent.
    RECT rect = { LVIR_ICON, 0, 0, 0 };
    if (!block.address || !block.Write(0, &rect, sizeof rect) ||
        !Send(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(block.address)) || !block.Read(0, &rect, sizeof rect))
        return testing::AssertionFailure() << "cannot read the icon rectangle of item " << index;
    // From the list's client area to the screen, because the pixels are copied from the screen's
    // device context. They are whatever is shown there, so the item must be in view with nothing
    // on top of it.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    icon.rect = rect;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return testing::AssertionFailure() << "item " << index << " has no icon: its rectangle is " << width << " x "
                                           << height;
    BITMAPINFO format = {};
    // The negative height makes the rows run from the top down, and at 32 bits a pixel no row
    // needs padding. Pixel i therefore lies at byte 4 * i: in an icon 16 wide, column 2 of row 1
    // is pixel 18, at byte 72.
    format.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch. The bits are read directly below, so the copy
    // has to be finished first.
    GdiFlush();
    icon.pixels.clear();
    for (int i = 0; i < width * height; i++) {
        // A pixel is stored as blue, green, red and an unused byte, while RGB takes red first;
        // hence the reversed indexes.
        const BYTE* pixel = static_cast<const BYTE*>(bits) + 4 * i;
        icon.pixels.push_back(RGB(pixel[2], pixel[1], pixel[0]));
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the former one is
    // put back before the clean-up.
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return testing::AssertionSuccess();
}

// Wine may answer LVM_GETITEMTEXTW by pointing pszText at the control's own copy of the text instead of
// filling the buffer given: the text is read where the answer points.
std::vector<std::wstring> ListTextsUtf16(HWND list)
{
    std::vector<std::wstring> texts;
    int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
    RemoteBlock block(list, sizeof(LVITEMW) + RemoteTextSize * sizeof(wchar_t));
    if (!block.address)
        return texts;
    wchar_t* buffer = reinterpret_cast<wchar_t*>(block.address + sizeof(LVITEMW));
    for (int index = 0; index < count; index++) {
        // No mask is needed: LVM_GETITEMTEXTW takes the item's index from wParam and uses only the
        // subitem, the buffer and its size. That size counts characters, which is why the block
        // was allocated with sizeof(wchar_t) for each.
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = buffer;
        item.cchTextMax = RemoteTextSize;
        wchar_t text[RemoteTextSize] = L"";
        block.Write(0, &item, sizeof item);
        block.Write(sizeof item, text, sizeof(wchar_t));
        Send(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(block.address));
        // The structure has to be read back before the text, since its pszText says where the text
        // is. That address may lie outside the block, so ReadProcessMemory takes it as it stands
        // instead of an offset for block.Read.
        block.Read(0, &item, sizeof item);
        ReadProcessMemory(block.process, item.pszText, text, sizeof text, nullptr);
        text[RemoteTextSize - 1] = L'\0';
        texts.push_back(text);
    }
    return texts;
}

// Reads the heading of column 0, following the answered pointer as ListTextsUtf16 does. When the
// memory cannot be had, a sentence comes back in place of the heading, so that a failed comparison
// shows the reason.
std::wstring ListHeadingUtf16(HWND list)
{
    RemoteBlock block(list, sizeof(LVCOLUMNW) + RemoteTextSize * sizeof(wchar_t));
    if (!block.address)
        return L"(the list's memory cannot be reached)";
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = reinterpret_cast<wchar_t*>(block.address + sizeof column);
    column.cchTextMax = RemoteTextSize;
    wchar_t text[RemoteTextSize] = L"";
    block.Write(0, &column, sizeof column);
    block.Write(sizeof column, text, sizeof(wchar_t));
    Send(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(block.address));
    block.Read(0, &column, sizeof column);
    ReadProcessMemory(block.process, column.pszText, text, sizeof text, nullptr);
    text[RemoteTextSize - 1] = L'\0';
    return text;
}

// Starting from -1 searches from before the first item, so this is the lowest selected index, or
// -1 when nothing is selected.
int ListSelectedIndex(HWND list)
{
    // A window that does not answer reads as -2, which no list gives.
    return static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, -2));
}

// The count comes from the header control that belongs to the list. A list without one, or one
// that does not answer, counts as 0 columns.
int ListColumnCount(HWND list)
{
    HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

ListColumn ListColumnAt(HWND list, int index)
{
    ListColumn column;
    RemoteBlock block(list, sizeof(LVCOLUMNA) + RemoteTextSize);
    if (!block.address)
        return column;
    LVCOLUMNA remote = {};
    remote.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    remote.pszText = block.address + sizeof(LVCOLUMNA);
    remote.cchTextMax = RemoteTextSize;
    char text[RemoteTextSize] = "";
    block.Write(0, &remote, sizeof remote);
    block.Write(sizeof remote, text, 1);
    // The message's result is what tells an existing column from a missing one. The other fields
    // are filled in either case, so callers look at exists before they trust a width or a heading.
    column.exists = Send(list, LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(block.address)) != 0;
    block.Read(0, &remote, sizeof remote);
    block.Read(sizeof remote, text, sizeof text);
    text[sizeof text - 1] = '\0';
    column.heading = text;
    column.width = remote.cx;
    column.format = remote.fmt;
    return column;
}

// The sum of the differences in red, green and blue, from 0 for equal colours to 765 for black
// against white. White against a grey of 229,229,229 gives 3 * 26 = 78, which HeadingEndLines,
// with its limit of 60, takes as a line.
static int ColourDistance(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) + abs(GetGValue(a) - GetGValue(b)) + abs(GetBValue(a) - GetBValue(b));
}

// Each vertical line drawn on the heading's row from 8 pixels inside the column's end to the list's
// client edge (a run of pixels far from the heading's background there), as its x from the column's end.
static testing::AssertionResult HeadingEndLines(HWND header, int columnWidth, const RECT& client,
                                                std::vector<int>& lines)
{
    RECT heading = WindowRectOf(header);
    // In screen coordinates, like client, which the caller has already mapped. The heading's left
    // edge is taken as the start of the column, so the list must not be scrolled sideways.
    int end = heading.left + columnWidth, y = (heading.top + heading.bottom) / 2;
    int from = end - 8, to = std::min(heading.right, client.right);
    HDC screen = GetDC(nullptr);
    // The first pixel of the stretch serves as the background for all the others, so it must not
    // itself lie on a line.
    COLORREF background = GetPixel(screen, from, y);
    testing::AssertionResult read = testing::AssertionSuccess();
    bool inLine = false;
    for (int x = from; x < to; x++) {
        // GetPixel reads whatever is on the screen, so each point is first checked to belong to
        // the heading. Otherwise the edge of a window lying over it would pass for a divider.
        if (WindowFromPoint({ x, y }) != header) {
            read = testing::AssertionFailure() << "another window covers the heading at " << x << "," << y;
            break;
        }
        bool line = ColourDistance(GetPixel(screen, x, y), background) > 60;
        // Only the first pixel of a run is recorded. With end at 200, dark pixels at 198 and 199
        // give the single entry -2, and a separate one at 210 adds 10.
        if (line && !inLine)
            lines.push_back(x - end);
        inLine = line;
    }
    ReleaseDC(nullptr, screen);
    return read;
}

testing::AssertionResult HeadingEndsWithTheColumn(HWND list)
{
    HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
    ListColumn column = ListColumnAt(list, 0);
    if (!header || !column.exists)
        return testing::AssertionFailure() << "the list has no heading";
    RECT client = ClientRectOf(list);
    // Compared before client is mapped to the screen, while its right is still the width of the
    // client area.
    if (column.width >= client.right)
        return testing::AssertionFailure() << "the column (" << column.width << " pixels) fills the list's client area ("
                                           << client.right << "): nothing past it to read";
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // A heading under the pointer is drawn lighter.
    testing::AssertionResult moved = MoveMouse({ client.left + 20, client.bottom - 20 });
    if (!moved)
        return moved;
    // Painted: nothing left to paint, then a message answered, which its thread takes only once the
    // paint that began has ended.
    RECT update;
    // The handler of WM_NULL answers 0, so a fallback of -1 can only mean that the heading's
    // thread did not answer in time.
    if (!WaitUntil([&] { return !GetUpdateRect(header, &update, FALSE); }) || Send(header, WM_NULL, 0, 0, -1) < 0)
        return testing::AssertionFailure() << "the heading was not painted";
    std::vector<int> lines;
    testing::AssertionResult read = HeadingEndLines(header, column.width, client, lines);
    if (!read)
        return read;
    std::string seen;
    for (int x : lines)
        seen += " " + std::to_string(x);
    // One line starting at -1 passes. None at all, or a second one such as 40 past the column's
    // end, fails; the message lists every offset seen.
    if (lines.size() != 1 || lines[0] < -4 || lines[0] > -1)
        return testing::AssertionFailure() << "expected the column's own divider alone, a line starting 1 to 4 pixels "
                                              "before the column's end; lines seen starting at" << (seen.empty() ? " none" : seen)
                                           << " (pixels from the column's end, the list's client edge at "
                                           << client.right - (WindowRectOf(header).left + column.width) << ")";
    return testing::AssertionSuccess();
}

// ---- the probe: a message hook run inside the program's process ----

static std::string probeReply;
// Tells an empty reply from no reply at all, which probeReply alone could not.
static bool probeReplied;

static LRESULT CALLBACK ReplyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The data is valid only while this message is handled, so it is copied. It is taken by
        // length because the replies are binary records that may hold zero bytes.
        probeReply.assign(static_cast<const char*>(data->lpData), data->cbData);
        probeReplied = true;
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static HWND ReplyWindow()
{
    // Created on first use and kept for later queries. It belongs to the thread that first asked,
    // and the reply is handled on that thread, so all queries have to come from the same one. As a
    // message-only window it is never shown.
    static HWND window;
    if (!window) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ReplyWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "BrindelleE2eProbeReply";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
    }
    return window;
}

static HMODULE ProbeLibrary()
{
    // Loaded once, into this process too, because SetWindowsHookExA needs the module and the
    // address of the hook function within it. A failed load is remembered as null, and each later
    // query then fails.
    static HMODULE library = LoadLibraryA((DriverDirectory() + "\\" + ProbeLibraryName).c_str());
    return library;
}

static HOOKPROC ProbeEntry(const char* name)
{
    HMODULE library = ProbeLibrary();
    return library ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

// Hooks the target's thread, sends it the query and collects the reply, which the hook sends back
// (WM_COPYDATA) while this thread waits in SendMessageTimeout.
static bool Probe(HWND target, ProbeQuery query, std::string& reply)
{
    HMODULE library = ProbeLibrary();
    HOOKPROC hook = ProbeEntry(ProbeHookName);
    DWORD thread = GetWindowThreadProcessId(target, nullptr);
    if (!hook || !thread)
        return false;
    HHOOK installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, library, thread);
    if (!installed)
        return false;
    // Cleared before the query is sent, or an earlier answer would count as this one's.
    probeReplied = false;
    DWORD_PTR ignored;
    // The query goes in wParam and the window to answer in lParam. SMTO_NORMAL matters: with
    // SMTO_BLOCK this thread would take no incoming sent messages while it waits, and the probe's
    // WM_COPYDATA could not be delivered.
    SendMessageTimeoutA(target, RegisterWindowMessageA(ProbeMessageName), query,
                        reinterpret_cast<LPARAM>(ReplyWindow()), SMTO_NORMAL, SendTimeoutMs, &ignored);
    UnhookWindowsHookEx(installed);
    // Meaningful only when the result is true: without an answer, probeReply still holds the bytes
    // of the query before.
    reply = probeReply;
    return probeReplied;
}

// Takes the next fixed-size value from a reply and moves at past it; when too few bytes are left,
// neither changes. The bytes are copied with memcpy since a record that follows a text of any
// length need not be aligned.
template <typename T> static bool Take(const std::string& reply, size_t& at, T& value)
{
    if (at + sizeof value > reply.size())
        return false;
    std::memcpy(&value, reply.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

MessageWatch::~MessageWatch()
{
    if (hook)
        UnhookWindowsHookEx(hook);
}

testing::AssertionResult WatchMessages(MessageWatch& watch, HWND window)
{
    HOOKPROC count = ProbeEntry(ProbeCountHookName);
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    // Unlike the hook in Probe, which lasts for one query, this one stays until the watch is
    // destroyed. A WH_GETMESSAGE hook runs as the thread takes messages from its queue, so the
    // watch must be alive while the messages to be counted arrive.
    watch.hook = count && thread ? SetWindowsHookExA(WH_GETMESSAGE, count, ProbeLibrary(), thread) : nullptr;
    if (!watch.hook)
        return testing::AssertionFailure() << "the message count hook cannot be set (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

// One of the counts the probe keeps.
static bool ProbeCount(HWND window, ProbeQuery query, uint32_t& count)
{
    std::string reply;
    size_t at = 0;
    return Probe(window, query, reply) && Take(reply, at, count);
}

bool MessagesTaken(HWND window, uint32_t& taken) { return ProbeCount(window, ProbeMessagesTaken, taken); }

bool KeyUpsTaken(HWND window, WORD virtualKey, uint32_t& taken)
{
    std::string reply;
    // The reply is a table of 256 counts, one for each virtual key, 1024 bytes in all; another
    // size is refused before indexing. VK_F1 is 0x70, or 112, so its count is read at byte 448.
    if (!Probe(window, ProbeKeyUpsTaken, reply) || reply.size() != 256 * sizeof taken)
        return false;
    std::memcpy(&taken, reply.data() + (virtualKey & 0xFF) * sizeof taken, sizeof taken);
    return true;
}

bool CharactersTaken(HWND window, uint32_t& taken) { return ProbeCount(window, ProbeCharactersTaken, taken); }

bool PointerTracking(HWND window, HWND& tracked, uint32_t& flags)
{
    std::string reply;
    size_t at = 0;
    ProbeTrackingRecord record = {};
    if (!Probe(window, ProbePointerTracking, reply) || !Take(reply, at, record))
        return false;
    // The handle travels as a plain number and is widened to pointer size before it becomes an
    // HWND again.
    tracked = reinterpret_cast<HWND>(static_cast<uintptr_t>(record.window));
    flags = record.flags;
    return true;
}

bool HeapInUse(HWND window, uint64_t& bytes, uint32_t& blocks)
{
    std::string reply;
    size_t at = 0;
    ProbeHeapRecord record = {};
    if (!Probe(window, ProbeHeapInUse, reply) || !Take(reply, at, record))
        return false;
    bytes = record.bytes;
    blocks = record.blocks;
    return true;
}

bool ReadPopupMenu(HWND menuWindow, std::vector<MenuItem>& items)
{
    std::string reply;
    items.clear();
    if (!Probe(menuWindow, ProbeMenuItems, reply))
        return false;
    size_t at = 0;
    ProbeMenuRecord record;
    // Each record is followed directly by textLength bytes of text with no terminator, so the
    // length alone says where the next record starts.
    while (Take(reply, at, record)) {
        if (at + record.textLength > reply.size())
            return false;
        MenuItem item;
        item.id = record.id;
        item.state = record.state;
        item.type = record.type;
        item.text = reply.substr(at, record.textLength);
        at += record.textLength;
        items.push_back(item);
    }
    // A reply that ends inside a record counts as a failure. The items read before the break stay
    // in the list, so callers must check the result; an empty reply is a success with no items.
    return at == reply.size();
}

bool ReadControlFont(HWND control, FontReading& reading)
{
    std::string reply;
    size_t at = 0;
    ProbeFontRecord record;
    if (!Probe(control, ProbeFont, reply) || !Take(reply, at, record))
        return false;
    // The faces are fixed arrays copied as bytes. Ending them here keeps the assignments below
    // within the array even if a name fills it.
    record.stockFace[sizeof record.stockFace - 1] = '\0';
    record.charFormatFace[sizeof record.charFormatFace - 1] = '\0';
    reading.font = record.font;
    reading.stockGuiFont = record.stockGuiFont;
    reading.stockFace = record.stockFace;
    reading.stockTwips = record.stockTwips;
    reading.richEdit = record.richEdit != 0;
    reading.charFormatFace = record.charFormatFace;
    reading.charFormatTwips = record.charFormatTwips;
    reading.dpi = record.dpi;
    reading.text = { record.textWidth, record.textHeight };
    reading.client = { record.clientWidth, record.clientHeight };
    return true;
}

testing::AssertionResult CaptionFits(HWND control)
{
    FontReading font;
    if (!ReadControlFont(control, font))
        return testing::AssertionFailure() << "the probe DLL did not answer";
    const int margin = 3;   // a push button draws its frame and focus rectangle inside the client area
    // The margin is wanted on both sides of the width but not on the height. A text 70 pixels wide
    // needs 76: a client area of 76 passes and one of 75 fails.
    if (font.text.cx + 2 * margin > font.client.cx || font.text.cy > font.client.cy)
        return testing::AssertionFailure() << "[" << WindowText(control) << "] takes " << font.text.cx << " x "
                                           << font.text.cy << " pixels in a control of " << font.client.cx << " x "
                                           << font.client.cy << " at " << font.dpi << " DPI";
    return testing::AssertionSuccess() << font.text.cx << " of " << font.client.cx << " pixels";
}

bool ReadClassIcons(HWND window, ClassIcon& bigIcon, ClassIcon& smallIcon)
{
    std::string reply;
    size_t at = 0;
    if (!Probe(window, ProbeClassIcons, reply))
        return false;
    // The reply holds the big icon first and the small one second, each as a record followed by
    // its pixelBytes of pixels. The order of this list must match it.
    for (ClassIcon* icon : { &bigIcon, &smallIcon }) {
        ProbeIconRecord record;
        if (!Take(reply, at, record) || at + record.pixelBytes > reply.size())
            return false;
        icon->wanted = record.wanted;
        icon->size = { record.width, record.height };
        icon->pixels = reply.substr(at, record.pixelBytes);
        at += record.pixelBytes;
    }
    return at == reply.size();
}

std::vector<IconGroupEntry> IconGroupEntries(const void* group, size_t size)
{
    const WORD* header = static_cast<const WORD*>(group);   // reserved 0, type 1 for icons, count
    // The order of the tests matters: the pointer and the size of the three header words are
    // checked before any word is read, and the count is used only once the type is known to be an
    // icon group.
    if (!group || size < 3 * sizeof(WORD) || header[0] != 0 || header[1] != 1 ||
        size < 3 * sizeof(WORD) + header[2] * sizeof(IconGroupEntry))
        return {};
    const IconGroupEntry* entries = reinterpret_cast<const IconGroupEntry*>(header + 3);
    return std::vector<IconGroupEntry>(entries, entries + header[2]);
}

// Keeps the first name and ends the enumeration with FALSE. A name may be a number instead of a
// pointer to text; it is then written as "#" and the number, a form FindResourceA accepts.
static BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR first)
{
    std::string& taken = *reinterpret_cast<std::string*>(first);
    taken = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
    return FALSE;
}

std::string ExeIconPixels(int size, uint32_t background)
{
    HMODULE exe = LoadLibraryExA(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!exe)
        return std::string();
    std::string pixels, group;   // "#1" names a resource by its number
    // The return value says nothing here, since the callback stops the enumeration on purpose.
    // Whether group was filled shows if the exe has an icon group.
    EnumResourceNamesA(exe, RT_GROUP_ICON, TakeFirstName, reinterpret_cast<LONG_PTR>(&group));
    HRSRC found = group.empty() ? nullptr : FindResourceA(exe, group.c_str(), RT_GROUP_ICON);
    const void* data = found ? LockResource(LoadResource(exe, found)) : nullptr;
    // Of the images of that size, the deepest: the one the system takes on a screen of more than 256 colours.
    const IconGroupEntry* deepest = nullptr;
    // A copy of the table, which has to outlive deepest, a pointer into it. Without a resource the
    // null data gives an empty list, and the function ends with empty pixels.
    std::vector<IconGroupEntry> entries = IconGroupEntries(data, found ? SizeofResource(exe, found) : 0);
    for (const IconGroupEntry& entry : entries)
        if ((entry.width ? entry.width : 256) == size && (entry.height ? entry.height : 256) == size &&
            (!deepest || entry.bitCount > deepest->bitCount))
            deepest = &entry;
    HRSRC image = deepest ? FindResourceA(exe, MAKEINTRESOURCEA(deepest->id), RT_ICON) : nullptr;
    HICON icon = image ? CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(exe, image))),
                                                  SizeofResource(exe, image), TRUE, 0x00030000, size, size, 0)
                       : nullptr;
    if (icon) {
        pixels = IconPixels(icon, size, size, background);
        DestroyIcon(icon);
    }
    // Released last: the resource pointers lead into the mapped exe, and the icon is made from
    // them.
    FreeLibrary(exe);
    return pixels;
}

// The form HasTheExesIcons uses, with ClearPixel as the background.
std::string ExeIconPixels(int size) { return ExeIconPixels(size, ClearPixel); }

testing::AssertionResult HasTheExesIcons(HWND window)
{
    ClassIcon icons[2];
    if (!ReadClassIcons(window, icons[0], icons[1]))
        return testing::AssertionFailure() << "the probe DLL did not answer";
    const char* names[] = { "big", "small" };
    for (int i = 0; i < 2; i++) {
        const ClassIcon& icon = icons[i];
        std::string wanted = std::to_string(icon.wanted) + " x " + std::to_string(icon.wanted);
        if (!icon.size.cx)
            return testing::AssertionFailure() << "the window class has no " << names[i] << " icon";
        // Looked up by the size the system wants and not by the size the class has, so a class
        // icon of the wrong size is still measured against the right image.
        std::string own = ExeIconPixels(icon.wanted);
        if (own.empty())
            return testing::AssertionFailure() << "the exe's icon has no image of " << wanted << " for the "
                                               << names[i] << " icon";
        if (icon.size.cx != icon.wanted || icon.size.cy != icon.wanted)
            return testing::AssertionFailure() << "the class's " << names[i] << " icon is " << icon.size.cx << " x "
                                               << icon.size.cy << ", where the system's size is " << wanted;
        size_t differing = 0;
        // Compares pixels of four bytes as far as both texts reach. When one is shorter, the count
        // may be 0 although the images differ, which is why the lengths are compared as well.
        for (size_t at = 0; at + 4 <= own.size() && at + 4 <= icon.pixels.size(); at += 4)
            differing += own.compare(at, 4, icon.pixels, at, 4) != 0;
        if (icon.pixels.size() != own.size() || differing)
            return testing::AssertionFailure() << "the class's " << names[i] << " icon is not the exe's own image of "
                                               << wanted << ": " << differing << " pixels differ";
    }
    return testing::AssertionSuccess() << "big " << icons[0].wanted << ", small " << icons[1].wanted;
}

// Window handles have only 32 significant bits, even in a 64-bit process, so nothing is lost by
// the cut.
uint32_t HandleOf(HWND window) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)); }

int IndexOf(const std::vector<ListItem>& items, HWND window)
{
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].data == HandleOf(window))
            return static_cast<int>(i);
    return -1;
}

std::string Labels(const std::vector<ListItem>& items)
{
    std::string text;
    for (const auto& item : items)
        text += "[" + item.text + "] ";
    return text;
}

// With a label, waits until the window is listed with exactly that text; with a null label, until
// it is no longer listed. In both cases item 0 must be selected too, so a list still being
// refilled does not pass.
testing::AssertionResult WaitForRebuiltList(HWND list, HWND window, const std::string* label)
{
    std::vector<ListItem> items;
    bool rebuilt = WaitUntil([&] {
        // Kept outside the lambda so that the failure message can show the list as the last
        // attempt saw it. The selected index in that message is asked afresh.
        items = ListItems(list);
        int at = IndexOf(items, window);
        bool shown = label ? at >= 0 && items[at].text == *label : at < 0;
        return shown && ListSelectedIndex(list) == 0;
    });
    if (rebuilt)
        return testing::AssertionSuccess();
    int at = IndexOf(items, window);
    return testing::AssertionFailure() << "expected " << (label ? "[" + *label + "] listed" : std::string("no item"))
                                       << " for window " << window << " and item 0 selected; saw "
                                       << (at < 0 ? std::string("it not listed") : "it as [" + items[at].text + "]")
                                       << ", selected item " << ListSelectedIndex(list) << ", list " << Labels(items);
}

std::string PageText(const Program& program) { return WindowText(Control(program, TextPageId)); }

testing::AssertionResult ReadParameterRecord(Program& program, std::string& record)
{
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the c of the next letters is one.
    static const std::string heading = "\r\nParam\xE8tres de l'\xE9x\xE9" "cution\r\n";
    testing::AssertionResult pressed = PressKey(program.main, VK_F1);
    if (!pressed)
        return pressed;
    size_t at = std::string::npos;
    if (!WaitUntil([&] { return (at = PageText(program).find(heading)) != std::string::npos; }))
        return testing::AssertionFailure() << "F1 showed no parameter heading; the page holds [" << PageText(program)
                                           << "]";
    // The page is read again with the offset found by the last poll, so the text before the
    // heading must not have changed since. The record is everything after the first heading on the
    // page.
    record = PageText(program).substr(at + heading.size());
    return testing::AssertionSuccess();
}

std::wstring PageTextUtf16(const Program& program)
{
    HWND page = Control(program, TextPageId);
    const size_t units = 65536;
    // The GETTEXTEX and the text buffer share the block, since the control follows both pointers
    // in its own process. A missing page belongs to process 0, which cannot be opened, so it ends
    // in the return below.
    RemoteBlock block(page, sizeof(GETTEXTEX) + units * sizeof(wchar_t));
    if (!block.address)
        return L"(the text page's memory cannot be reached)";
    // The size is in bytes, 65536 * 2 = 131072, and 1200 is the code page of UTF-16. With
    // GT_USECRLF each line end comes back as CR LF, which the control itself keeps as a single CR.
    GETTEXTEX how = { static_cast<DWORD>(units * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr };
    block.Write(0, &how, sizeof how);
    int length = static_cast<int>(Send(page, EM_GETTEXTEX, reinterpret_cast<WPARAM>(block.address),
                                       reinterpret_cast<LPARAM>(block.address + sizeof how)));
    // The control answers with the number of UTF-16 units copied, which sets how much is read
    // back. No answer, or an error, gives an empty text.
    std::wstring text(length > 0 ? length : 0, L'\0');
    block.Read(sizeof how, &text[0], text.size() * sizeof(wchar_t));
    return text;
}

HWND ErrorBox(const Program& program)
{
    // "#32770" is the system's class for dialogs, message boxes included, so the title is what
    // singles out the error box.
    for (HWND window : TopLevelWindows(program.info.dwProcessId, "#32770"))
        if (IsWindowVisible(window) && WindowText(window) == "Error")
            return window;
    return nullptr;
}

// "#32768" is the system's class for popup menus. The window found here is what ReadPopupMenu
// expects, as the probe asks it for its menu from inside the program.
HWND VisiblePopupMenu(DWORD processId)
{
    for (HWND window : TopLevelWindows(processId, "#32768"))
        if (IsWindowVisible(window))
            return window;
    return nullptr;
}

// ---- windows created by a process ----

static CreateWatch* activeWatch;

// The callback has no parameter for data of its own, so it finds its watch through activeWatch,
// and only one watch can record at a time. Events for parts of a window, such as a caret, are left
// out by the OBJID_WINDOW test. The class is stored at once because the window may be gone when
// the watch is examined.
static void CALLBACK OnCreate(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (activeWatch && object == OBJID_WINDOW && window)
        activeWatch->created.push_back({ window, ClassOf(window) });
}

testing::AssertionResult WatchCreatedWindows(CreateWatch& watch, DWORD processId)
{
    // A watch used again drops its old hook first; otherwise the handle would be overwritten and
    // the hook could no longer be removed.
    StopWatching(watch);
    watch.created.clear();
    // Out of context, the events reach this thread through its message queue: nothing is recorded
    // until it pumps messages. That is also why activeWatch can be set after the hook without
    // losing an event.
    watch.hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, OnCreate, processId, 0,
                                 WINEVENT_OUTOFCONTEXT);
    if (!watch.hook)
        return testing::AssertionFailure() << "SetWinEventHook failed (error " << GetLastError() << ")";
    activeWatch = &watch;
    return testing::AssertionSuccess();
}

void StopWatching(CreateWatch& watch)
{
    if (!watch.hook)
        return;
    // Events still queued are delivered now, while the hook and activeWatch are in place; after
    // unhooking, windows already created would be missing from the list.
    PumpMessages();
    UnhookWinEvent(watch.hook);
    watch.hook = nullptr;
    // Another watch may have become the active one since, and stopping this one must not silence
    // it.
    if (activeWatch == &watch)
        activeWatch = nullptr;
}

// Without this, OnCreate could write through activeWatch into a watch that no longer exists.
CreateWatch::~CreateWatch() { StopWatching(*this); }

size_t CreatedOfClass(const CreateWatch& watch, const char* className)
{
    size_t count = 0;
    for (const auto& created : watch.created)
        count += created.className == className;
    return count;
}
