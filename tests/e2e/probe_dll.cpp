// The probe DLL: a WH_CALLWNDPROC hook that the driver sets on the program's thread, so that the
// queries of probe.h run inside the program's process (Wine gives 0 for WM_GETFONT and the class icons
// across processes and does not let one process read another's menus). The answer goes back by
// WM_COPYDATA.
#include <windows.h>
#include <richedit.h>

#include <string>

#include "probe.h"

// Answers the driver's queries from inside the program's process. ProbeHook sees the messages sent
// to the hooked thread; on the registered one it picks a reader by wParam. The readers pack
// fixed-size records, with text or pixels after them, into one string, which goes to the window
// named in lParam before the driver's own send returns. ProbeCountHook is a second hook, on the
// thread's queue; the two share messagesTaken, which lives as long as the DLL stays loaded in the
// program.
static void AppendBytes(std::string& reply, const void* data, size_t size)
{
    reply.append(static_cast<const char*>(data), size);
}

static std::string MenuItems(HWND menuWindow)
{
    std::string reply;
    // The menu window itself hands out its HMENU. A null handle makes the count 0, and the reply
    // is then empty.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    int count = menu ? GetMenuItemCount(menu) : 0;
    for (int position = 0; position < count; position++) {
        // Zeroed for each item, so that an item without a string, such as a separator, measures 0
        // bytes below.
        char text[1024] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        // TRUE makes the second argument a position instead of a command id. An item that cannot
        // be read is left out, so there can be fewer records than items.
        if (!GetMenuItemInfoA(menu, position, TRUE, &info))
            continue;
        // The text length tells the reader where the next record starts: "Close" takes 16 + 5 = 21
        // bytes, so the next record is not aligned.
        ProbeMenuRecord record = { info.wID, info.fState, info.fType, static_cast<uint32_t>(lstrlenA(text)) };
        AppendBytes(reply, &record, sizeof record);
        reply.append(text, record.textLength);
    }
    return reply;
}

static std::string Font(HWND window)
{
    ProbeFontRecord record = {};
    HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
    record.font = static_cast<uint32_t>(SendMessageA(window, WM_GETFONT, 0, 0));
    record.stockGuiFont = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stock));
    LOGFONTA logical = {};
    GetObjectA(stock, sizeof logical, &logical);
    lstrcpynA(record.stockFace, logical.lfFaceName, sizeof record.stockFace);
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A height in pixels, whose sign is dropped, becomes twips at 1440 to the inch: -11 at 96 DPI
    // gives 11 * 1440 / 96 = 165.
    record.stockTwips = MulDiv(logical.lfHeight < 0 ? -logical.lfHeight : logical.lfHeight, 1440, dpi);
    record.dpi = dpi;
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    HDC dc = GetDC(window);
    // A window that reports no font is measured with the stock one.
    HGDIOBJ font = record.font ? reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(record.font)) : stock;
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    RECT client = {};
    GetClientRect(window, &client);
    record.textWidth = extent.cx;
    record.textHeight = extent.cy;
    record.clientWidth = client.right;
    record.clientHeight = client.bottom;
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    // Comparing 8 characters without case lets "RichEdit20A" and "RICHEDIT50W" both match. The
    // buffer is zero-filled, so a shorter class name can be compared too.
    record.richEdit = CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, className, 8, "RichEdit", 8) == CSTR_EQUAL;
    if (record.richEdit) {
        CHARFORMATA format = {};
        format.cbSize = sizeof format;
        SendMessageA(window, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        lstrcpynA(record.charFormatFace, format.szFaceName, sizeof record.charFormatFace);
        record.charFormatTwips = format.yHeight;
    }
    std::string reply;
    AppendBytes(reply, &record, sizeof record);
    return reply;
}

static SIZE IconSize(HICON icon)
{
    ICONINFO info = {};
    SIZE size = {};
    if (!icon || !GetIconInfo(icon, &info))
        return size;
    BITMAP bitmap = {};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    size = { bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2 };   // a mask alone is doubled
    // GetIconInfo creates both bitmaps for its caller, so they are deleted here or each query
    // would leak them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

static std::string ClassIcons(HWND window)
{
    static const struct {
        int index;
        int metric;
    } Icons[] = {
        /* class icon    the system's size */
        { GCLP_HICON,    SM_CXICON },
        { GCLP_HICONSM,  SM_CXSMICON },
    };
    std::string reply;
    for (const auto& row : Icons) {
        HICON icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, row.index));
        SIZE size = IconSize(icon);
        ProbeIconRecord record = { GetSystemMetrics(row.metric), size.cx, size.cy, 0 };
        std::string pixels = icon ? IconPixels(icon, record.wanted, record.wanted) : std::string();
        // Set before the record is appended, because the reader uses it to step over the pixels:
        // 32 x 32 gives 4096 bytes.
        record.pixelBytes = static_cast<uint32_t>(pixels.size());
        AppendBytes(reply, &record, sizeof record);
        reply += pixels;
    }
    return reply;
}

// Every message the thread takes from its queue, posted, input or timer; sent messages, the probe's
// queries among them, pass no GetMessage and are not counted.
static uint32_t messagesTaken, charactersTaken, keyUpsTaken[256];

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeCountHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION)
        messagesTaken++;
    const MSG* taken = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && taken->message == WM_CHAR)
        charactersTaken++;
    if (code == HC_ACTION && wParam == PM_REMOVE && (taken->message == WM_KEYUP || taken->message == WM_SYSKEYUP))
        keyUpsTaken[taken->wParam & 0xFF]++;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

static std::string Count(uint32_t count) { return std::string(reinterpret_cast<const char*>(&count), sizeof count); }

static std::string PointerTracking()
{
    TRACKMOUSEEVENT query = { sizeof query, TME_QUERY, nullptr, 0 };
    ProbeTrackingRecord record = {};
    if (TrackMouseEvent(&query) && query.hwndTrack)
        record = { static_cast<uint32_t>(reinterpret_cast<uintptr_t>(query.hwndTrack)),
                   static_cast<uint32_t>(query.dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT)) };
    std::string reply;
    AppendBytes(reply, &record, sizeof record);
    return reply;
}

static std::string HeapInUse()
{
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    ProbeHeapRecord record = { 0, 0, count };
    for (DWORD i = 0; i < count && i < 64; i++) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                record.bytes += entry.cbData;
                record.blocks++;
            }
        HeapUnlock(heaps[i]);
    }
    std::string reply;
    AppendBytes(reply, &record, sizeof record);
    return reply;
}

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    static UINT probeMessage = RegisterWindowMessageA(ProbeMessageName);
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == probeMessage) {
        std::string reply = sent->wParam == ProbeMenuItems       ? MenuItems(sent->hwnd)
                            : sent->wParam == ProbeFont          ? Font(sent->hwnd)
                            : sent->wParam == ProbeClassIcons    ? ClassIcons(sent->hwnd)
                            : sent->wParam == ProbeMessagesTaken ? Count(messagesTaken)
                            : sent->wParam == ProbeCharactersTaken ? Count(charactersTaken)
                            : sent->wParam == ProbeKeyUpsTaken ? std::string(reinterpret_cast<const char*>(keyUpsTaken),
                                                                             sizeof keyUpsTaken)
                            : sent->wParam == ProbePointerTracking ? PointerTracking()
                            : sent->wParam == ProbeHeapInUse     ? HeapInUse()
                                                                 : std::string();
        COPYDATASTRUCT data = { static_cast<ULONG_PTR>(sent->wParam), static_cast<DWORD>(reply.size()),
                                const_cast<char*>(reply.data()) };
        SendMessageA(reinterpret_cast<HWND>(sent->lParam), WM_COPYDATA, reinterpret_cast<WPARAM>(sent->hwnd),
                     reinterpret_cast<LPARAM>(&data));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
