// The text page: the window information page, the help page, and the keys on them.
#include "e2e.h"

#include "../expected_help.h"
#include "../expected_texts.h"

#include <cstdio>

// ---- reading and driving the pages ----

// The text page shown in place of the list, with the keyboard focus.
static bool TextPageShown(const Program& program)
{
    HWND list = Control(program, ListId), page = Control(program, TextPageId);
    return IsWindowVisible(page) && IsWindowEnabled(page) && !IsWindowVisible(list) && !IsWindowEnabled(list) &&
           FocusedControlId(program) == TextPageId;
}

static bool ListPageShown(const Program& program)
{
    HWND list = Control(program, ListId), page = Control(program, TextPageId);
    return IsWindowVisible(list) && IsWindowEnabled(list) && !IsWindowVisible(page) && !IsWindowEnabled(page) &&
           FocusedControlId(program) == ListId;
}

// The window selected, then the popup's information item chosen, as a user does.
static testing::AssertionResult ShowInfoOf(Program& program, HWND window)
{
    testing::AssertionResult selected = SelectWindow(program, window);
    if (!selected)
        return selected;
    testing::AssertionResult chosen = ChooseFromPopupMenu(program, PopupPosition(InfoCommand));
    if (!chosen)
        return chosen;
    if (!WaitUntil([&] { return TextPageShown(program); }))
        return testing::AssertionFailure() << "the information item did not show the text page";
    return testing::AssertionSuccess();
}

// Starts the program, puts the pointer over its window, where the popup menu then opens, and shows
// the window's information page.
static testing::AssertionResult LaunchOnInfoPage(Program& program, HWND window, const std::string& parameters = "")
{
    testing::AssertionResult done = LaunchReady(program, parameters);
    if (done)
        done = MoveMouse(CentreOf(program.main));
    return done ? ShowInfoOf(program, window) : done;
}

// Wine's rich edit answers WM_GETTEXT with CR LF at every line end, the bytes the program wrote, and
// its WM_GETTEXTLENGTH counts both; so a page is compared byte for byte with CR LF line ends.
// The first difference, shown from the start of its line, reads better than two 2000-byte strings.
static testing::AssertionResult SamePage(const std::string& seen, const std::string& expected)
{
    if (seen == expected)
        return testing::AssertionSuccess();
    size_t at = 0;
    while (at < seen.size() && at < expected.size() && seen[at] == expected[at])
        at++;
    size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    return testing::AssertionFailure() << "the page differs from byte " << at << " on, in the line that starts at byte "
                                       << lineStart << "\n"
                                       << "expected: [" << expected.substr(lineStart, 160) << "]\n"
                                       << "seen:     [" << seen.substr(lineStart, 160) << "]\n"
                                       << "whole expected page (" << expected.size() << " bytes):\n[" << expected
                                       << "]\n"
                                       << "whole page seen (" << seen.size() << " bytes):\n[" << seen << "]";
}

// F1, then the text page shown with the help text and this parameter record.
static testing::AssertionResult ShowHelp(Program& program, const std::string& echo = "")
{
    testing::AssertionResult pressed = PressKey(program.main, VK_F1);
    if (!pressed)
        return pressed;
    const std::string expected = ExpectedHelpPage(echo);
    if (WaitUntil([&] { return TextPageShown(program) && PageText(program) == expected; }))
        return testing::AssertionSuccess();
    testing::AssertionResult same = SamePage(PageText(program), expected);
    return testing::AssertionFailure() << "F1 did not show the help page; text page shown " << TextPageShown(program)
                                       << "; " << same.message();
}

// ---- the information page ----

static std::string HexDigits(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(value));
    return text;
}

static std::string Decimal(uint32_t value) { return std::to_string(static_cast<long>(static_cast<int32_t>(value))); }

// What the program must show: the fixture's own values, read with GetWindowLongA, and the flag names
// written out below for each fixture.
struct InfoValues {
    std::string label;
    uint32_t style, exStyle, handle, parent, id, instance, userData, wndProc;
    const char* styleNames;     // one name a line, each ended by CR LF
    const char* exStyleNames;
};

static std::string ExpectedInfoPage(const InfoValues& v)
{
    std::string wideProc = (v.wndProc & 0x80000000u) ? "FFFFFFFF" + HexDigits(v.wndProc) : HexDigits(v.wndProc);
    return "Name = " + v.label + "\r\n" +
           "Style = 0x" + HexDigits(v.style) + "\r\n" + v.styleNames +
           "ExStyle = 0x" + HexDigits(v.exStyle) + "\r\n" + v.exStyleNames +
           "hWnd = 0x" + HexDigits(v.handle) + "\r\n" +
           "hWndParent = " + Decimal(v.parent) + "\r\n" +
           "ID = " + Decimal(v.id) + "\r\n" +
           "hInstance = " + Decimal(v.instance) + "\r\n" +
           "UserData = " + Decimal(v.userData) + "\r\n" +
           "WndProc = " + wideProc + "\r\n" +
           "Escap to return";
}

// Tool windows are listed only once the fifth group clears exStyleHidden.
static const char ListToolWindows[] = "\"\" \"\" \"\" \"\" \";;;0\"";

struct InfoFixture {
    const char* name;
    const char* title;
    std::string label;     // as listed: the title trimmed, with the state word
    DWORD style;           // asked of CreateWindowEx
    DWORD exStyle;
    int show;
    DWORD styleSeen;       // what the window has once shown: the system adds WS_CLIPSIBLINGS to every
    DWORD exStyleSeen;     // top-level window and WS_EX_WINDOWEDGE to every framed one
    const char* styleNames;
    const char* exStyleNames;
    bool userDataAllBits;  // the user data set to all bits for the page's reading, shown as -1
    const char* parameters;
};

static const InfoFixture InfoFixtures[] = {
    /* name   title   label   style   ex style   show   style seen   ex style seen   style names   ex style names
       user data -1   parameters */
    { "Overlapped", "  Overlapped  fixture, two spaces ", "Overlapped  fixture, two spaces",
      WS_OVERLAPPEDWINDOW, 0, SW_SHOWNORMAL,
      0x14CF0000, WS_EX_WINDOWEDGE,
      "WS_BORDER\r\nWS_CAPTION\r\nWS_CLIPSIBLINGS\r\nWS_DLGFRAME\r\nWS_GROUP\r\nWS_MAXIMIZEBOX\r\nWS_MINIMIZEBOX\r\n"
      "WS_OVERLAPPEDWINDOW\r\nWS_SIZEBOX\r\nWS_SYSMENU\r\nWS_TABSTOP\r\nWS_THICKFRAME\r\nWS_TILEDWINDOW\r\nWS_VISIBLE\r\n",
      "WS_EX_RIGHTSCROLLBAR\r\nWS_EX_WINDOWEDGE\r\n",
      false, "" },
    { "Minimized", "Minimized fixture", MinimizedLabel("Minimized fixture"),
      WS_OVERLAPPEDWINDOW, 0, SW_SHOWMINIMIZED,
      0x34CF0000, WS_EX_WINDOWEDGE,
      "WS_BORDER\r\nWS_CAPTION\r\nWS_CLIPSIBLINGS\r\nWS_DLGFRAME\r\nWS_GROUP\r\nWS_ICONIC\r\nWS_MAXIMIZEBOX\r\n"
      "WS_MINIMIZE\r\nWS_MINIMIZEBOX\r\nWS_OVERLAPPEDWINDOW\r\nWS_SIZEBOX\r\nWS_SYSMENU\r\nWS_TABSTOP\r\n"
      "WS_THICKFRAME\r\nWS_TILEDWINDOW\r\nWS_VISIBLE\r\n",
      "WS_EX_RIGHTSCROLLBAR\r\nWS_EX_WINDOWEDGE\r\n",
      false, "" },
    { "DialogStyle", "Dialog-style fixture", "Dialog-style fixture",
      WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, SW_SHOWNORMAL,
      0x14C80000, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE,
      "WS_BORDER\r\nWS_CAPTION\r\nWS_CLIPSIBLINGS\r\nWS_DLGFRAME\r\nWS_SYSMENU\r\nWS_VISIBLE\r\n",
      "WS_EX_RIGHTSCROLLBAR\r\nWS_EX_WINDOWEDGE\r\n",
      false, "" },
    { "PopupWithTheTopBit", "Pop-up fixture", "Pop-up fixture",
      WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU, 0, SW_SHOWNORMAL,
      0x96C80000, WS_EX_WINDOWEDGE,
      "WS_BORDER\r\nWS_CAPTION\r\nWS_CLIPCHILDREN\r\nWS_CLIPSIBLINGS\r\nWS_DLGFRAME\r\nWS_POPUP\r\nWS_POPUPWINDOW\r\n"
      "WS_SYSMENU\r\nWS_VISIBLE\r\n",
      "WS_EX_RIGHTSCROLLBAR\r\nWS_EX_WINDOWEDGE\r\n",
      true, "" },
    // Without WS_BORDER and WS_SYSMENU a pop-up is no WS_POPUPWINDOW.
    { "TopmostToolWindow", "Topmost tool fixture", "Topmost tool fixture",
      WS_POPUP | WS_DLGFRAME, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, SW_SHOWNORMAL,
      0x94400000, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_WINDOWEDGE,
      "WS_CLIPSIBLINGS\r\nWS_DLGFRAME\r\nWS_POPUP\r\nWS_VISIBLE\r\n",
      "WS_EX_PALETTEWINDOW\r\nWS_EX_RIGHTSCROLLBAR\r\nWS_EX_TOOLWINDOW\r\nWS_EX_TOPMOST\r\nWS_EX_WINDOWEDGE\r\n",
      false, ListToolWindows },
};

static void PrintTo(const InfoFixture& row, std::ostream* out) { *out << row.name; }

class InfoPage : public testing::TestWithParam<InfoFixture> {};

TEST_P(InfoPage, ShowsTheSelectedWindowsValuesByteForByte)
{
    // Wine does not carry a window procedure across processes: GWL_WNDPROC of a window of another
    // process reads 0, so the program, reading the driver's fixtures, must show 0. Shown here on the
    // program's own window, read from the driver.
    const InfoFixture& row = GetParam();
    Fixture fixture;
    FixtureOptions options;
    options.title = row.title;
    options.style = row.style;
    options.exStyle = row.exStyle;
    options.show = row.show;
    ASSERT_TRUE(OpenFixture(fixture, options));
    HWND window = fixture.window;
    ASSERT_EQ(Hex(StyleOf(window)), Hex(row.styleSeen)) << "the fixture's style is not the one written here";
    ASSERT_EQ(Hex(ExStyleOf(window)), Hex(row.exStyleSeen)) << "the fixture's extended style is not the one written here";
    // The fixture's procedure reads its record from the user data only on close and hang requests,
    // neither of which comes while the page is taken.
    LONG_PTR ownData = GetWindowLongPtrA(window, GWLP_USERDATA);
    if (row.userDataAllBits)
        SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(-1));

    Program program;
    ASSERT_TRUE(LaunchOnInfoPage(program, window, row.parameters));
    EXPECT_EQ(GetWindowLongA(program.main, GWL_WNDPROC), 0) << "Wine now gives a window procedure across processes";

    InfoValues values = { row.label, StyleOf(window), ExStyleOf(window), HandleOf(window),
                          static_cast<uint32_t>(GetWindowLongA(window, GWL_HWNDPARENT)),
                          static_cast<uint32_t>(GetWindowLongA(window, GWL_ID)),
                          static_cast<uint32_t>(GetWindowLongA(window, GWL_HINSTANCE)),
                          static_cast<uint32_t>(GetWindowLongA(window, GWL_USERDATA)),
                          0, row.styleNames, row.exStyleNames };
    EXPECT_TRUE(SamePage(PageText(program), ExpectedInfoPage(values)));
    if (row.userDataAllBits) {
        EXPECT_EQ(values.userData, 0xFFFFFFFFu);
        SetWindowLongPtrA(window, GWLP_USERDATA, ownData);
    }
    EXPECT_TRUE(IsRunning(program));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InfoPage, testing::ValuesIn(InfoFixtures), RowName());

TEST(InfoPage, OfAWindowGoneSinceTheRefreshShowsZerosAndTheStoredHandle)
{
    auto fixture = std::make_unique<Fixture>();
    ASSERT_TRUE(OpenFixture(*fixture, { "Fixture soon gone" }));
    HWND window = fixture->window;
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(MoveMouse(CentreOf(program.main)));
    ASSERT_TRUE(SelectWindow(program, window));
    fixture.reset();
    ASSERT_FALSE(IsWindow(window));
    ASSERT_TRUE(ChooseFromPopupMenu(program, PopupPosition(InfoCommand)));
    ASSERT_TRUE(WaitUntil([&] { return TextPageShown(program); })) << "the information item did not show the text page";
    InfoValues values = { "Fixture soon gone", 0, 0, HandleOf(window), 0, 0, 0, 0, 0, "WS_OVERLAPPED\r\n",
                          "WS_EX_RIGHTSCROLLBAR\r\n" };
    EXPECT_TRUE(SamePage(PageText(program), ExpectedInfoPage(values)));
    EXPECT_TRUE(IsRunning(program));
}

TEST(InfoPage, ChosenTwiceReplacesThePageAndKeepsTheLabelOfTheLastRefresh)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture before renaming" }));
    Program program;
    ASSERT_TRUE(LaunchOnInfoPage(program, fixture.window));
    std::string first = PageText(program);
    EXPECT_EQ(first.rfind("Name = Fixture before renaming\r\nStyle = 0x", 0), 0u) << "[" << first << "]";

    // Renamed without a refresh: the list, and so the page, keep the old label.
    SetWindowTextA(fixture.window, "Fixture after renaming");
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    ASSERT_TRUE(WaitUntil([&] { return ListPageShown(program); }));
    ASSERT_TRUE(ShowInfoOf(program, fixture.window));
    EXPECT_EQ(PageText(program), first) << "the second page differs from the first";
}

// ---- the help page ----


struct HelpCase {
    const char* name;
    std::string parameters;
    const char* echo;
};

// The record of the help page's English example, whose groups leave the fifth out.
static const char EnglishExampleEcho[] =
    "Titre=Brindelle\r\nBoutton=Activate;Cancel;Minimize all\r\nStatus=Minimized;Maximized\r\n"
    "Menu=Minimize;Restore;Maximize;Close;Actualize;Info\r\nWindowsStyle=";

static const HelpCase HelpCases[] = {
    /* name                 parameters    echo */
    { "WithoutParameters",  "",           "" },
    { "WithTheEnglishExample", HelpExampleGroups(), EnglishExampleEcho },
    // The record is appended after the placeholder is replaced, so its own "%1%" stays.
    { "WithThePlaceholderAsTitle", "%1% \"\" \"\" \"\" 0;0",
      "Titre=%1%\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=0;0" },
};

static void PrintTo(const HelpCase& row, std::ostream* out) { *out << row.name; }

class HelpPage : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpPage, F1ShowsTheHelpTextAndTheParametersAsRead)
{
    const HelpCase& row = GetParam();
    Program program;
    ASSERT_TRUE(LaunchReady(program, row.parameters));
    ASSERT_TRUE(ShowHelp(program, row.echo));
    EXPECT_TRUE(SamePage(PageText(program), ExpectedHelpPage(row.echo)));
    EXPECT_TRUE(IsRunning(program));
}

INSTANTIATE_TEST_SUITE_P(Echoes, HelpPage, testing::ValuesIn(HelpCases), RowName());

TEST(HelpPage, F1OnATextPageReplacesItByAFreshHelpPage)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture under the help" }));
    Program program;
    ASSERT_TRUE(LaunchOnInfoPage(program, fixture.window));
    ASSERT_TRUE(ShowHelp(program));
    EXPECT_TRUE(SamePage(PageText(program), ExpectedHelpPage("")));
    // Typed text is lost too: F1 again gives the same page, nothing appended.
    ASSERT_TRUE(PressKey(program.main, 'X'));
    ASSERT_TRUE(WaitUntil([&] { return PageText(program).size() == ExpectedHelpPage("").size() + 1; }))
        << "the text page took no typed letter";
    ASSERT_TRUE(PressKey(program.main, VK_F1));
    EXPECT_TRUE(WaitUntil([&] { return PageText(program) == ExpectedHelpPage(""); }));
    EXPECT_TRUE(SamePage(PageText(program), ExpectedHelpPage("")));
    EXPECT_TRUE(TextPageShown(program));
}

// ---- keys on the text page ----

struct TextPageCase {
    const char* name;
    bool info;          // the information page, else the help page
};

static const TextPageCase TextPages[] = {
    { "InformationPage",  true },
    { "HelpPage",         false },
};

static void PrintTo(const TextPageCase& row, std::ostream* out) { *out << row.name; }

class TextPageKeys : public testing::TestWithParam<TextPageCase> {};

TEST_P(TextPageKeys, EscapeReturnsToTheFocusedListAndASecondEscapeEnds)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture for Escape" }));
    Program program;
    if (GetParam().info) {
        ASSERT_TRUE(LaunchOnInfoPage(program, fixture.window));
    } else {
        ASSERT_TRUE(LaunchReady(program));
        ASSERT_TRUE(ShowHelp(program));
    }
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(WaitUntil([&] { return ListPageShown(program) || !IsRunning(program); }));
    ASSERT_TRUE(IsRunning(program)) << "Escape on the text page ended the program";
    EXPECT_TRUE(ListPageShown(program)) << "focused control " << FocusedControlId(program);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Pages, TextPageKeys, testing::ValuesIn(TextPages), RowName());

TEST(TextPageKeys, EnterOnTheTextPageNeitherSwitchesNorTypes)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture not to switch to" }));
    Program program;
    ASSERT_TRUE(LaunchOnInfoPage(program, fixture.window));
    std::string page = PageText(program);
    ASSERT_TRUE(PressKey(program.main, VK_RETURN));
    // Input is handled in order: once Shift+Tab has moved the focus, Enter has been handled.
    ASSERT_TRUE(PressKey(program.main, VK_TAB, Shift));
    EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(program) == CancelId || !IsRunning(program); }));
    ASSERT_TRUE(IsRunning(program)) << "Enter on the text page ended the program";
    EXPECT_EQ(PageText(program), page) << "Enter changed the page";
    EXPECT_EQ(GetForegroundWindow(), program.main) << "Enter switched to another window";
    EXPECT_TRUE(IsWindowVisible(Control(program, TextPageId)));
    EXPECT_FALSE(IsWindowVisible(Control(program, ListId)));
}

TEST(TextPageKeys, TabTypesATabAndShiftTabCyclesThroughTheButtons)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(ShowHelp(program));
    std::string page = PageText(program);

    ASSERT_TRUE(PressKey(program.main, VK_TAB));
    EXPECT_TRUE(WaitUntil([&] { return PageText(program).size() == page.size() + 1; }))
        << "Tab did not go into the text; it holds " << PageText(program).size() << " bytes, before " << page.size();
    std::string typed = PageText(program);
    size_t tab = typed.find('\t');
    ASSERT_NE(tab, std::string::npos) << "no tab character in the page";
    EXPECT_EQ(typed.substr(0, tab) + typed.substr(tab + 1), page) << "Tab changed more than one character";
    EXPECT_EQ(FocusedControlId(program), TextPageId) << "Tab moved the focus off the text page";

    // Shift+Tab goes backwards through the buttons and wraps to the text page, the hidden list skipped;
    // Tab from the cancel button comes back to the text page.
    const int backwards[] = { CancelId, MinimizeAllId, SwitchId, TextPageId };
    for (int expected : backwards) {
        ASSERT_TRUE(PressKey(program.main, VK_TAB, Shift));
        EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(program) == expected; }))
            << "Shift+Tab: expected control " << expected << " focused, seen " << FocusedControlId(program);
    }
    ASSERT_TRUE(PressKey(program.main, VK_TAB, Shift));
    ASSERT_TRUE(WaitUntil([&] { return FocusedControlId(program) == CancelId; }));
    ASSERT_TRUE(PressKey(program.main, VK_TAB));
    EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(program) == TextPageId; }))
        << "Tab from the cancel button: expected the text page focused, seen " << FocusedControlId(program);
    EXPECT_EQ(PageText(program), typed) << "moving the focus changed the text";
    EXPECT_TRUE(IsRunning(program));
}

TEST(TextPageKeys, F5RefreshesTheHiddenListWhileTheTextPageStays)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(ShowHelp(program));
    std::string page = PageText(program);

    // Opened without activation, so that the program stays the active window.
    Fixture fixture;
    FixtureOptions options;
    options.title = "Fixture opened behind the help";
    options.show = SW_SHOWNOACTIVATE;
    ASSERT_TRUE(OpenFixture(fixture, options));
    HWND list = Control(program, ListId);
    auto listed = [&] { return IndexOf(ListItems(list), fixture.window) >= 0; };
    ASSERT_FALSE(listed()) << "listed before any refresh";
    ASSERT_TRUE(PressKey(program.main, VK_F5));
    EXPECT_TRUE(WaitUntil(listed)) << "F5 on the text page did not refresh the list";
    EXPECT_EQ(ListSelectedIndex(list), 0);
    EXPECT_TRUE(TextPageShown(program)) << "the refresh left the text page; focused control "
                                        << FocusedControlId(program);
    EXPECT_EQ(PageText(program), page);
}

// ---- where a page opens ----

// The page's view as the rich edit reports it: its first visible line and its selection.
struct PageView {
    int firstLine;
    DWORD selectionStart, selectionEnd;
};

// A message to the page that gives up, -1, rather than wait on a program that does not answer.
static LRESULT AskPage(const Program& program, UINT message, WPARAM wParam = 0)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(Control(program, TextPageId), message, wParam, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

static PageView ViewOf(const Program& program)
{
    DWORD selection = static_cast<DWORD>(AskPage(program, EM_GETSEL));   // start and end, a word each
    return { static_cast<int>(AskPage(program, EM_GETFIRSTVISIBLELINE)), LOWORD(selection), HIWORD(selection) };
}

// The page opened at its start, then proved longer than the control: scrolled to its end, its first
// visible line is no longer the first, so a page opened further down would have been seen.
static void ExpectOpenedAtTheStartOfALongPage(const Program& program)
{
    PageView view = ViewOf(program);
    EXPECT_EQ(view.firstLine, 0) << "the page opened scrolled down";
    EXPECT_EQ(view.selectionStart, 0u) << "the caret is not at the start";
    EXPECT_EQ(view.selectionEnd, 0u) << "text is selected";
    AskPage(program, WM_VSCROLL, SB_BOTTOM);
    EXPECT_TRUE(WaitUntil([&] { return ViewOf(program).firstLine > 0; }))
        << "the page is no longer than the control, so where it opens shows nothing";
}

// Five parameters give a help page of 30 lines.
TEST(PageOpening, F1ShowsTheHelpPageFromItsFirstLine)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program, HelpExampleGroups() + " 268435456;0;0;128"));
    ASSERT_TRUE(ShowHelp(program, std::string(EnglishExampleEcho) + "268435456;0;0;128"));
    ExpectOpenedAtTheStartOfALongPage(program);
}

// A window with scroll bars, clipped children and two more extended flags has 21 flags named: a page of 31 lines.
TEST(PageOpening, TheInformationItemShowsThePageFromItsFirstLine)
{
    Fixture fixture;
    FixtureOptions options;
    options.title = "Fixture of many flags";
    options.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
    options.exStyle = WS_EX_NOPARENTNOTIFY | WS_EX_STATICEDGE;
    ASSERT_TRUE(OpenFixture(fixture, options));
    Program program;
    ASSERT_TRUE(LaunchOnInfoPage(program, fixture.window));
    ASSERT_EQ(PageText(program).rfind("Name = Fixture of many flags\r\n", 0), 0u) << PageText(program);
    ExpectOpenedAtTheStartOfALongPage(program);
}
