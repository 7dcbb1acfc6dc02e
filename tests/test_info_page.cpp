// The information page: flag names, number forms and the page's exact bytes.
#include "tests/desktop_test.h"

#include "records/app_state.h"
#include "records/settings.h"
#include "ui/info_page.h"
#include "ui/main_window.h"
#include "ui/text_format.h"
#include "winlist/window_list.h"

namespace {

// A name is due when all bits of its row are set, not just some of them. WS_CAPTION is 0x00C00000,
// which is WS_BORDER 0x00800000 plus WS_DLGFRAME 0x00400000, so 0x96400000 gives WS_DLGFRAME alone
// while 0x96C80000 gives all three. Names that share a value come together, as WS_GROUP and
// WS_MINIMIZEBOX do for 0x00020000.
TEST(StyleNames, EveryRowWhoseBitsAreAllSetIsNamedInTableOrder)
{
    // WS_OVERLAPPED is 0, so a plain bit test would find it in any style; the rows expect it for
    // style 0 alone. 0x0000FFFF is not zero but has no named bit, so it gives an empty string.
    // Each name is followed by a space, the last one too.
    const struct { uint32_t style; const char* names; } cases[] = {
        { 0x14CF0000, "WS_BORDER WS_CAPTION WS_CLIPSIBLINGS WS_DLGFRAME WS_GROUP WS_MAXIMIZEBOX WS_MINIMIZEBOX "
                      "WS_OVERLAPPEDWINDOW WS_SIZEBOX WS_SYSMENU WS_TABSTOP WS_THICKFRAME WS_TILEDWINDOW WS_VISIBLE " },
        { 0,          "WS_OVERLAPPED " },
        { 0x96C80000, "WS_BORDER WS_CAPTION WS_CLIPCHILDREN WS_CLIPSIBLINGS WS_DLGFRAME WS_POPUP WS_POPUPWINDOW "
                      "WS_SYSMENU WS_VISIBLE " },
        { 0x96400000, "WS_CLIPCHILDREN WS_CLIPSIBLINGS WS_DLGFRAME WS_POPUP WS_VISIBLE " },
        { 0x96000000 | 0x00800000, "WS_BORDER WS_CLIPCHILDREN WS_CLIPSIBLINGS WS_POPUP WS_VISIBLE " },
        { 0x40000000, "WS_CHILD WS_CHILDWINDOW " },
        { 0x20000000, "WS_ICONIC WS_MINIMIZE " },
        { 0x00020000, "WS_GROUP WS_MINIMIZEBOX " },
        { 0x00010000, "WS_MAXIMIZEBOX WS_TABSTOP " },
        { 0x00040000, "WS_SIZEBOX WS_THICKFRAME " },
        { 0x0000FFFF, "" },
        { 0x09300000, "WS_DISABLED WS_HSCROLL WS_MAXIMIZE WS_VSCROLL " },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, StyleNames(c.style)) << std::hex << c.style;
}

// WS_EX_RIGHTSCROLLBAR is 0 and, unlike WS_OVERLAPPED above, is expected whatever other bits are
// set. 0x188 is WS_EX_TOPMOST 0x8, WS_EX_TOOLWINDOW 0x80 and WS_EX_WINDOWEDGE 0x100, which
// together also make WS_EX_PALETTEWINDOW. Bit 0x200 has no name of its own here and counts only as
// part of WS_EX_OVERLAPPEDWINDOW, 0x300.
TEST(ExStyleNames, RightScrollBarIsAlwaysNamedAndUncoveredBitsNever)
{
    const struct { uint32_t exStyle; const char* names; } cases[] = {
        { 0,          "WS_EX_RIGHTSCROLLBAR " },
        { 0x00000188, "WS_EX_PALETTEWINDOW WS_EX_RIGHTSCROLLBAR WS_EX_TOOLWINDOW WS_EX_TOPMOST WS_EX_WINDOWEDGE " },
        { 0x00000200, "WS_EX_RIGHTSCROLLBAR " },
        { 0x00000300, "WS_EX_OVERLAPPEDWINDOW WS_EX_RIGHTSCROLLBAR WS_EX_WINDOWEDGE " },
        { 0x00023024, "WS_EX_NOPARENTNOTIFY WS_EX_RIGHT WS_EX_RIGHTSCROLLBAR WS_EX_RTLREADING WS_EX_STATICEDGE "
                      "WS_EX_TRANSPARENT " },
        { 0xFFFC0000, "WS_EX_RIGHTSCROLLBAR " },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, ExStyleNames(c.exStyle)) << std::hex << c.exStyle;
}

// HexForm shows the 32 bits as they are, while the other two read them as signed. From 0x80000000
// on, the wide form is therefore filled with F to 16 digits and the decimal is negative:
// 0x9FC80000 is 2680684544, less 4294967296 gives -1614282752. Smaller values get no leading
// zeros.
TEST(NumberForms, HexWideHexAndDecimalAtTheirBoundaries)
{
    const struct { uint32_t value; const char* hex; const char* wide; const char* decimal; } cases[] = {
        { 0,          "0",        "0",                "0" },
        { 0xA,        "A",        "A",                "10" },
        { 0x00ABCDEF, "ABCDEF",   "ABCDEF",           "11259375" },
        { 0x7FFFFFFF, "7FFFFFFF", "7FFFFFFF",         "2147483647" },
        { 0x80000000, "80000000", "FFFFFFFF80000000", "-2147483648" },
        { 0xFFFFFFFF, "FFFFFFFF", "FFFFFFFFFFFFFFFF", "-1" },
        { 0x9FC80000, "9FC80000", "FFFFFFFF9FC80000", "-1614282752" },
    };
    for (const auto& c : cases) {
        // Three checks share a row, so the trace tells which value failed.
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(c.hex, HexForm(c.value));
        EXPECT_EQ(c.wide, WideHexForm(c.value));
        EXPECT_EQ(c.decimal, DecimalForm(c.value));
    }
}

// The search goes on behind each match in the source text. In "aaa" the match at 0 uses up two
// letters and leaves "a", hence "xa". In the "abab" row the inserted text holds the searched text,
// so scanning it again would never end.
TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlapsOrRescanning)
{
    const struct { const char* text; const char* what; const char* with; const char* result; } cases[] = {
        { "a b c",    " ",   "\r\n", "a\r\nb\r\nc" },
        { "aaa",      "aa",  "x",    "xa" },
        { "%1%1%",    "%1%", "[%1%]", "[%1%]1%" },
        { "abab",     "ab",  "abab", "abababab" },
        { "none",     "x",   "y",    "none" },
        { "",         "x",   "y",    "" },
        { "CaSe",     "case", "x",   "CaSe" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, ReplaceAll(c.text, c.what, c.with)) << c.text;
}

class InfoPageTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        OpenMainWindow();
    }
};

// The label loses its outer spaces but keeps the double space inside, so the change from spaces to
// line breaks may touch the flag names only. The numbers use different forms: hWnd is hex, the
// parent 0x10010 is decimal 65552, the ID 0xFFFFFFFF is signed -1, and WndProc takes the wide hex
// form.
TEST_F(InfoPageTest, ThePageNamesEveryFlagOnALineOfItsOwnAndEndsWithoutALineBreak)
{
    FakeWindow& w = AddWindow("  My  editor  ", 0x14CF0000, 0x00000188);
    w.parent = 0x10010;
    w.id = 0xFFFFFFFF;
    w.instance = 0x400000;
    w.userData = 0x80000000;
    w.wndProc = 0x8001ABCD;
    // This has to come before the refresh, because the filter decides at the walk which windows
    // get an item.
    StyleFilter.exStyleHidden = 0;   // list the tool window
    RefreshWindowList();
    ShowInfoPage();
    EXPECT_EQ("Name = My  editor\r\n"
              "Style = 0x14CF0000\r\n"
              "WS_BORDER\r\nWS_CAPTION\r\nWS_CLIPSIBLINGS\r\nWS_DLGFRAME\r\nWS_GROUP\r\nWS_MAXIMIZEBOX\r\n"
              "WS_MINIMIZEBOX\r\nWS_OVERLAPPEDWINDOW\r\nWS_SIZEBOX\r\nWS_SYSMENU\r\nWS_TABSTOP\r\nWS_THICKFRAME\r\n"
              "WS_TILEDWINDOW\r\nWS_VISIBLE\r\n"
              "ExStyle = 0x188\r\n"
              "WS_EX_PALETTEWINDOW\r\nWS_EX_RIGHTSCROLLBAR\r\nWS_EX_TOOLWINDOW\r\nWS_EX_TOPMOST\r\nWS_EX_WINDOWEDGE\r\n"
              "hWnd = 0x100\r\n"
              "hWndParent = 65552\r\n"
              "ID = -1\r\n"
              "hInstance = 4194304\r\n"
              "UserData = -2147483648\r\n"
              "WndProc = FFFFFFFF8001ABCD\r\n"
              "Escap to return",
              Desktop.pageText);
    EXPECT_FALSE(AppState.listPageActive);
    EXPECT_EQ(TextPageControl, Desktop.focus);
}

TEST_F(InfoPageTest, AVanishedWindowShowsZerosAndTheLabelOfTheLastRefresh)
{
    AddWindow("old title", 0x10000000);
    RefreshWindowList();
    // There is no second refresh, so the item keeps its label and its handle 0x100. The values
    // read from the window itself come back as 0, and style 0 still yields WS_OVERLAPPED.
    Desktop.windows.clear();
    ShowInfoPage();
    EXPECT_EQ("Name = old title\r\nStyle = 0x0\r\nWS_OVERLAPPED\r\nExStyle = 0x0\r\nWS_EX_RIGHTSCROLLBAR\r\n"
              "hWnd = 0x100\r\nhWndParent = 0\r\nID = 0\r\nhInstance = 0\r\nUserData = 0\r\nWndProc = 0\r\n"
              "Escap to return",
              Desktop.pageText);
}

TEST_F(InfoPageTest, WithoutASelectedWindowNothingChanges)
{
    ShowInfoPage();
    // The first call met an empty list; this one meets a selected item whose data is 0, which
    // counts as no window as well. Neither call may switch the page.
    Desktop.items = { { u"no window", 0 } };
    Desktop.selected = 0;
    ShowInfoPage();
    EXPECT_EQ("", Desktop.pageText);
    EXPECT_TRUE(AppState.listPageActive);
}

TEST_F(InfoPageTest, ASecondPageReplacesTheFirst)
{
    AddWindow("first");
    AddWindow("second");
    RefreshWindowList();
    ShowInfoPage();
    ShowPage(ListPage);
    Desktop.selected = 1;
    ShowInfoPage();
    // Position 0 means the page begins with the second window's name, so nothing of the earlier
    // page stands before it.
    EXPECT_EQ(0u, Desktop.pageText.find("Name = second\r\n"));
    EXPECT_EQ(std::string::npos, Desktop.pageText.find("first"));
}

}  // namespace
