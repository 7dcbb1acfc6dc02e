// The main window as built at start-up: title, frame, size and place, its icon, the five controls, the
// list's column and the page shown.
#include "e2e.h"

#include "../expected_texts.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "probe.h"

static const int ScreenWidth = 1024, ScreenHeight = 768;   // the harness's virtual desktop

TEST(MainWindow, TitleFrameSizeAndPlace)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND main = program.main;

    EXPECT_EQ(WindowText(main), ExpectedTexts[TitleText]);
    RECT client = ClientRectOf(main);
    EXPECT_EQ(client.right - client.left, 600);
    EXPECT_EQ(client.bottom - client.top, 400);

    // The system adds WS_CLIPSIBLINGS and WS_EX_WINDOWEDGE to every captioned top-level window.
    DWORD style = StyleOf(main);
    EXPECT_EQ(Hex(style & ~(WS_VISIBLE | WS_CLIPSIBLINGS)), Hex(WS_CAPTION | WS_SYSMENU))
        << "no minimize or maximize box, no sizing border";
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(Hex(ExStyleOf(main) & ~WS_EX_WINDOWEDGE), Hex(0));
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
    EXPECT_FALSE(IsIconic(main));
    EXPECT_FALSE(IsZoomed(main));

    RECT frame = { 0, 0, 600, 400 };
    AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU, FALSE, 0);
    RECT outer = WindowRectOf(main);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    EXPECT_EQ(width, frame.right - frame.left);
    EXPECT_EQ(height, frame.bottom - frame.top);
    EXPECT_EQ(outer.left, (ScreenWidth - width) / 2) << "outer width " << width;
    EXPECT_EQ(outer.top, (ScreenHeight - height) / 2) << "outer height " << height;
}

// The window class carries the exe's own icon, each image the one drawn for the system's size (a small
// icon shrunk from the big one differs pixel for pixel), and the caption shows the small one.
TEST(MainWindow, ClassAndCaptionCarryTheProgramsOwnIcon)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    EXPECT_TRUE(HasTheExesIcons(program.main));

    const int size = GetSystemMetrics(SM_CXSMICON);
    std::string image = ExeIconPixels(size), overBlack = ExeIconPixels(size, 0);
    ASSERT_FALSE(image.empty()) << "the exe's icon has no image of " << size << " pixels";
    RECT outer = WindowRectOf(program.main);
    POINT client = { 0, 0 };
    ClientToScreen(program.main, &client);
    RECT caption = { outer.left, outer.top, outer.right, client.y };
    POINT at;
    EXPECT_TRUE(WaitUntil([&] { return FindShownImage(caption, image, overBlack, size, at); }))
        << "the caption does not show the exe's image of " << size << " pixels";
}

// The rich edit clears its scroll-bar bits while it needs no scroll bar, so they are not compared.
static const DWORD RichEditScrollBits = WS_VSCROLL | WS_HSCROLL;
static const DWORD ButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;

static const struct {
    int id;
    const char* className;
    DWORD style;        // as on the list page: the text page control hidden and disabled there
    DWORD ignored;      // style bits not compared
    RECT rect;          // in the main window's client area
    const char* text;
} Controls[] = {
    /* id             class            style                                      ignored             rect                       text */
    { ListId,         "SysListView32", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
                                                                                  0,                  { 10, 10, 590, 355 },      "" },
    { TextPageId,     "RichEdit20A",   WS_CHILD | WS_DISABLED | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                                       ES_NOHIDESEL | ES_WANTRETURN,              RichEditScrollBits, { 10, 10, 590, 355 },      "" },
    { SwitchId,       "Button",        ButtonStyle,                               0,                  { 10, 365, 160, 390 },     ExpectedTexts[SwitchText] },
    { MinimizeAllId,  "Button",        ButtonStyle,                               0,                  { 235, 365, 385, 390 },    ExpectedTexts[MinimizeAllText] },
    { CancelId,       "Button",        ButtonStyle,                               0,                  { 440, 365, 590, 390 },    ExpectedTexts[CancelText] },
};

static std::string RectText(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
           "x" + std::to_string(rect.bottom - rect.top);
}

TEST(MainWindow, FiveControlsWithTheirClassesStylesPlacesAndTexts)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    // With visual styles on, the text page draws a themed border instead of the client edge.
    DWORD textPageExStyle = IsThemeActive() ? 0 : WS_EX_CLIENTEDGE;
    for (const auto& row : Controls) {
        SCOPED_TRACE("control " + std::to_string(row.id));
        HWND control = Control(program, row.id);
        EXPECT_NE(control, nullptr);
        if (!control)
            continue;
        EXPECT_EQ(GetParent(control), program.main);
        EXPECT_EQ(ClassOf(control), row.className);
        EXPECT_EQ(Hex(StyleOf(control) & ~row.ignored), Hex(row.style & ~row.ignored));
        DWORD exStyle = row.id == ListId ? WS_EX_CLIENTEDGE : row.id == TextPageId ? textPageExStyle : 0;
        EXPECT_EQ(Hex(ExStyleOf(control)), Hex(exStyle));
        EXPECT_EQ(RectText(RectInParent(control)), RectText(row.rect));
        if (row.id == TextPageId && IsThemeActive()) {
            // The themed border takes one pixel on each side, and the scroll bars what they take.
            RECT client, frame = RectInParent(control);
            GetClientRect(control, &client);
            DWORD style = StyleOf(control);
            int bars[2] = { style & WS_VSCROLL ? GetSystemMetrics(SM_CXVSCROLL) : 0,
                            style & WS_HSCROLL ? GetSystemMetrics(SM_CYHSCROLL) : 0 };
            EXPECT_EQ(client.right, frame.right - frame.left - 2 - bars[0]) << "the text page's client width";
            EXPECT_EQ(client.bottom, frame.bottom - frame.top - 2 - bars[1]) << "the text page's client height";
        }
        EXPECT_EQ(WindowText(control), row.text);
        if (*row.text) {
            EXPECT_TRUE(CaptionFits(control));
        }
        FontReading font;
        bool read = ReadControlFont(control, font);
        EXPECT_TRUE(read) << "the probe DLL did not answer";
        if (!read)
            continue;
        if (font.richEdit) {
            EXPECT_EQ(font.charFormatFace, font.stockFace) << "expected the face of DEFAULT_GUI_FONT";
            EXPECT_EQ(font.charFormatTwips, font.stockTwips) << "expected the height of DEFAULT_GUI_FONT";
        } else {
            EXPECT_NE(font.font, 0u) << "no font set";
            EXPECT_EQ(Hex(font.font), Hex(font.stockGuiFont)) << "expected the stock DEFAULT_GUI_FONT";
        }
    }
}

TEST(MainWindow, ListPageWithOneColumnAndTheTextPageHidden)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    ASSERT_NE(list, nullptr);

    EXPECT_EQ(ListColumnCount(list), 1);
    ListColumn column = ListColumnAt(list, 0);
    ASSERT_TRUE(column.exists);
    EXPECT_EQ(column.heading, "Nom de la fen\xEAtre");
    EXPECT_EQ(column.width, 572);
    EXPECT_EQ(column.format & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    DWORD_PTR extended = 0;
    SendMessageTimeoutA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, SMTO_ABORTIFHUNG, 5000, &extended);
    EXPECT_EQ(Hex(static_cast<DWORD>(extended)), Hex(LVS_EX_DOUBLEBUFFER));

    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(IsWindowEnabled(list));
    EXPECT_FALSE(IsWindowVisible(Control(program, TextPageId)));
    for (int button : { SwitchId, MinimizeAllId, CancelId }) {
        EXPECT_TRUE(IsWindowVisible(Control(program, button))) << "button " << button;
        EXPECT_TRUE(IsWindowEnabled(Control(program, button))) << "button " << button;
    }
}

// The column ends a few pixels short of the list's client edge: the heading shows the column's own
// divider there and nothing more up to the edge, no second divider beside it.
TEST(MainWindow, TheHeadingEndsWithTheColumnsOwnDivider)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    EXPECT_TRUE(HeadingEndsWithTheColumn(Control(program, ListId)));
}

TEST(MainWindow, ActiveWithTheListFocusedAfterStartUp)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Listed fixture" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    EXPECT_EQ(GetForegroundWindow(), program.main);
    EXPECT_EQ(FocusedWindow(program), Control(program, ListId));
    // The focus is there with the list filled, its first entry selected.
    std::vector<ListItem> items = ListItems(Control(program, ListId));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].state, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
}
