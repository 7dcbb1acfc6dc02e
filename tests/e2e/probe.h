// What the driver and its probe DLL agree on: the hook's names, the queries and the reply layout.
#pragma once
#include <cstdint>

const char ProbeLibraryName[] = "brindelle_e2e_probe.dll";
const char ProbeHookName[] = "ProbeHook";
const char ProbeCountHookName[] = "ProbeCountHook";   // WH_GETMESSAGE: counts what the thread takes from its queue
const char ProbeMessageName[] = "BrindelleE2eProbe";   // wParam: the query; lParam: the reply window

enum ProbeQuery {
    ProbeMenuItems = 1,   // target: a "#32768" window; reply: ProbeMenuRecord and text, item after item
    ProbeFont = 2,        // target: any window; reply: ProbeFontRecord
    ProbeMessagesTaken = 3,   // target: any window; reply: uint32_t, the messages ProbeCountHook has counted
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
