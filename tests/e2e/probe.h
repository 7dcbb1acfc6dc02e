// What the driver and its probe DLL agree on: the hook's names, the queries, the reply layout and how
// an icon is drawn to be compared.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

const char ProbeLibraryName[] = "brindelle_e2e_probe.dll";
const char ProbeHookName[] = "ProbeHook";
const char ProbeCountHookName[] = "ProbeCountHook";   // WH_GETMESSAGE: counts what the thread takes from its queue
const char ProbeMessageName[] = "BrindelleE2eProbe";   // wParam: the query; lParam: the reply window

enum ProbeQuery {
    ProbeMenuItems = 1,   // target: a "#32768" window; reply: ProbeMenuRecord and text, item after item
    ProbeFont = 2,        // target: any window; reply: ProbeFontRecord
    ProbeClassIcons = 3,  // target: any window; reply: ProbeIconRecord and pixels, the big icon then the small
    ProbeMessagesTaken = 4,  // target: any window; reply: uint32_t, the messages ProbeCountHook has counted
    ProbeCharactersTaken = 5,  // target: any window; reply: uint32_t, the WM_CHAR messages among them
    ProbePointerTracking = 6,  // target: any window; reply: ProbeTrackingRecord
    ProbeHeapInUse = 7,   // target: any window; reply: ProbeHeapRecord
    ProbeKeyUpsTaken = 8,      // target: any window; reply: uint32_t[256], the key releases among them by virtual key
};

// What the process's heaps hand out, counted block by block (HeapWalk over GetProcessHeaps): a leak
// grows it by its size, where the private bytes move only once the heap takes fresh pages.
struct ProbeHeapRecord {
    uint64_t bytes;    // in the busy blocks
    uint32_t blocks;
    uint32_t heaps;
};

// What TrackMouseEvent(TME_QUERY) gives in the window's thread: the window told of the pointer's leave
// or hover, and how.
struct ProbeTrackingRecord {
    uint32_t window;   // 0 where nothing is tracked
    uint32_t flags;    // TME_HOVER, TME_LEAVE, TME_NONCLIENT
};

struct ProbeMenuRecord {
    uint32_t id;
    uint32_t state;
    uint32_t type;
    uint32_t textLength;   // the text's bytes follow, without NUL
};

struct ProbeFontRecord {
    uint32_t font;              // WM_GETFONT
    uint32_t stockGuiFont;      // GetStockObject(DEFAULT_GUI_FONT)
    char stockFace[32];
    int32_t stockTwips;
    uint32_t richEdit;          // non-zero when the window's class starts with "RichEdit"
    char charFormatFace[32];    // EM_GETCHARFORMAT with SCF_DEFAULT, rich edits only
    int32_t charFormatTwips;
    int32_t dpi;                // GetDeviceCaps(LOGPIXELSY) of the screen, as the program sees it
    int32_t textWidth;          // the window's text measured with its font (or the stock one), in pixels
    int32_t textHeight;
    int32_t clientWidth;        // GetClientRect
    int32_t clientHeight;
};

struct ProbeIconRecord {
    int32_t wanted;        // the system's size for it (SM_CXICON, SM_CXSMICON) as the program reads it
    int32_t width;         // the class icon's own size, 0 where the class has none
    int32_t height;
    uint32_t pixelBytes;   // IconPixels at wanted x wanted follow
};

// What the icon's mask leaves clear, in IconPixels' rows: a colour no image of the program's has.
const uint32_t ClearPixel = 0x00FF00FF;

// The icon drawn at width x height over ClearPixel (or another background), as 32-bit rows top down
// (0x00RRGGBB): one image drawn at its own size gives these bytes exactly, one scaled from another size
// does not. Where its alpha lets the background through in part, the pixel is a blend of the two.
inline std::string IconPixels(HICON icon, int width, int height, uint32_t background = ClearPixel)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(dc);
        return std::string();
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    uint32_t* pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < width * height; i++)
        pixels[i] = background;
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    GdiFlush();
    for (int i = 0; i < width * height; i++)
        pixels[i] &= 0x00FFFFFF;
    std::string drawn(static_cast<const char*>(bits), 4 * width * height);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
}
