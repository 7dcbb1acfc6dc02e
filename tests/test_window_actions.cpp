// Switching to, showing, closing and minimizing listed windows, and the popup's window commands.
#include "tests/desktop_test.h"

#include <functional>

#include "app/handlers.h"
#include "records/app_state.h"
#include "ui/main_window.h"
#include "winlist/window_actions.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

constexpr uint32_t Visible = 0x10000000, Minimized = 0x20000000, Maximized = 0x01000000;

class ActionsTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        OpenMainWindow();
    }
    void List()
    {
        RefreshWindowList();
        Desktop.requests.clear();
    }
    using Requests = std::vector<std::string>;
};

TEST_F(ActionsTest, SwitchingRestoresOnlyAMinimizedWindowThenAsksForTheForeground)
{
    const struct { uint32_t style; Requests requests; } cases[] = {
        { Visible,             { "foreground 256" } },
        { Visible | Maximized, { "foreground 256" } },
        { Visible | Minimized, { "show 256 9", "foreground 256" } },
    };
    for (const auto& c : cases) {
        ResetDesktop();
        OpenMainWindow();
        AddWindow("target", c.style);
        List();
        EXPECT_EQ(0x100u, ActivateSelectedWindow()) << "style " << std::hex << c.style;
        EXPECT_EQ(c.requests, Desktop.requests) << "style " << std::hex << c.style;
    }
}

TEST_F(ActionsTest, SwitchingDoesNothingWithoutASelectionOrOnTheTextPage)
{
    EXPECT_EQ(0u, ActivateSelectedWindow());   // empty list
    AddWindow("target");
    List();
    ShowPage(TextPage);
    EXPECT_EQ(0u, ActivateSelectedWindow());
    EXPECT_TRUE(Desktop.requests.empty());
}

TEST_F(ActionsTest, SwitchingToAVanishedWindowStillReturnsItsHandle)
{
    AddWindow("gone", Visible | Minimized);
    List();
    Desktop.windows.clear();
    EXPECT_EQ(0x100u, ActivateSelectedWindow());
    EXPECT_EQ(Requests{ "foreground 256" }, Desktop.requests);
}

TEST_F(ActionsTest, ShowingActsOnTheSelectedWindowOnTheListPageOnly)
{
    AddWindow("first");
    AddWindow("second");
    List();
    Desktop.selected = 1;
    ShowSelectedWindow(ShowMaximized);
    EXPECT_EQ(Requests{ "show 257 3" }, Desktop.requests);
    ShowPage(TextPage);
    ShowSelectedWindow(ShowMinimize);
    EXPECT_EQ(Requests{ "show 257 3" }, Desktop.requests);
}

TEST_F(ActionsTest, ClosingPostsACloseRequestToTheSelectedWindow)
{
    CloseSelectedWindow();
    EXPECT_TRUE(Desktop.requests.empty());
    AddWindow("doc");
    List();
    CloseSelectedWindow();
    EXPECT_EQ(Requests{ "close 256" }, Desktop.requests);
}

TEST_F(ActionsTest, MinimizeAllActsOnTheLastRefreshThenBringsTheProgramManagerForward)
{
    AddWindow("a");
    AddWindow("Program Manager", 0);
    AddWindow("b");
    List();
    AddWindow("appeared after the refresh");
    ShowPage(TextPage);   // acts on either page
    MinimizeAllListedWindows();
    EXPECT_EQ((Requests{ "show 256 6", "show 258 6", "foreground 257" }), Desktop.requests);
}

TEST_F(ActionsTest, MinimizeAllWithAnEmptyListOnlyBringsTheProgramManagerForward)
{
    MinimizeAllListedWindows();
    EXPECT_TRUE(Desktop.requests.empty());
    AddWindow("program manager", 0);
    List();
    MinimizeAllListedWindows();
    EXPECT_EQ(Requests{ "foreground 256" }, Desktop.requests);
}

// The target reacts only once time has passed, as another program's window does: the list read
// after the pause shows what the request did.
TEST_F(ActionsTest, PopupWindowCommandsActPauseAndRebuildTheList)
{
    const struct {
        const char* what;
        int command;
        uint32_t style;        // the target's before
        bool refusesClose;
        Requests requests;
        std::vector<std::string> list;
    } cases[] = {
        /* what                command      style before         refuses  requests          list after the pause */
        { "minimize",          CmdMinimize, Visible,             false, { "show 258 6" }, { "a", "b", MinimizedLabel("c") } },
        { "restore",           CmdRestore,  Visible | Maximized, false, { "show 258 9" }, { "a", "b", "c" } },
        { "maximize",          CmdMaximize, Visible | Minimized, false, { "show 258 3" }, { "a", "b", MaximizedLabel("c") } },
        { "close",             CmdClose,    Visible,             false, { "close 258" },  { "a", "b" } },
        { "close, refused",    CmdClose,    Visible,             true,  { "close 258" },  { "a", "b", "c" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDesktop();
        OpenMainWindow();
        AddWindow("a");
        AddWindow("b");
        AddWindow("c", c.style).refusesClose = c.refusesClose;
        List();
        Desktop.selected = 2;
        OnCommand(c.command);
        EXPECT_EQ(c.requests, Desktop.requests);
        EXPECT_EQ(500, Desktop.sleptMilliseconds);
        EXPECT_EQ(c.list, ListTexts());
        EXPECT_EQ(0, Desktop.selected);
        EXPECT_EQ(UseOngoing, AppState.use);
    }
}

TEST_F(ActionsTest, PopupWindowCommandsPauseAndRefreshEvenWhenTheyDidNothing)
{
    AddWindow("a");
    List();
    ShowPage(TextPage);
    OnCommand(CmdMinimize);
    EXPECT_TRUE(Desktop.requests.empty());
    EXPECT_EQ(500, Desktop.sleptMilliseconds);
    EXPECT_FALSE(AppState.listPageActive);
}

// Another program has made the listed window a child of one of its own since the refresh: no action
// touches it, whatever the page or the command.
struct ChildCase {
    const char* name;
    std::function<void()> act;
    std::string page;   // the information page's text afterwards
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

class MadeAChildTest : public ActionsTest, public ::testing::WithParamInterface<ChildCase> {};

const ChildCase ChildCases[] = {
    { "Switch",      [] { EXPECT_EQ(0x101u, ActivateSelectedWindow()) << "the program still ends"; }, "" },
    { "Minimize",    [] { OnCommand(CmdMinimize); }, "" },
    { "Restore",     [] { OnCommand(CmdRestore); }, "" },
    { "Maximize",    [] { OnCommand(CmdMaximize); }, "" },
    { "Close",       [] { OnCommand(CmdClose); }, "" },
    { "MinimizeAll", [] { MinimizeAllListedWindows(); }, "" },
    { "Info",        [] { OnCommand(CmdInfo); }, "" },
};

TEST_P(MadeAChildTest, IsLeftAlone)
{
    AddWindow("program manager", StyleMinimize);
    AddWindow("made a child", Visible | Minimized);
    List();
    Desktop.selected = 0;
    Desktop.windows[1].child = true;
    Desktop.windows[0].child = true;
    GetParam().act();
    for (const std::string& request : Desktop.requests)
        ADD_FAILURE() << "asked of the window: " << request;
    EXPECT_EQ(GetParam().page, Desktop.pageText);
}

INSTANTIATE_TEST_SUITE_P(Actions, MadeAChildTest, ::testing::ValuesIn(ChildCases),
                         [](const ::testing::TestParamInfo<ChildCase>& info) { return std::string(info.param.name); });

// The popup menu was opened for the third window; while it is open the list is rebuilt (a second start's
// refresh, held until the menu closes) with a new window on top, so the third window is no longer selected.
struct RetargetCase {
    const char* name;
    int command;
    std::vector<std::string> requests;
    const char* pageStart;   // how the information page begins, or null for no page
};

void PrintTo(const RetargetCase& c, std::ostream* os) { *os << c.name; }

class PopupTargetTest : public ActionsTest, public ::testing::WithParamInterface<RetargetCase> {};

const RetargetCase RetargetCases[] = {
    /* name        command      requests          page */
    { "Minimize",  CmdMinimize, { "show 258 6" }, nullptr },
    { "Restore",   CmdRestore,  { "show 258 9" }, nullptr },
    { "Maximize",  CmdMaximize, { "show 258 3" }, nullptr },
    { "Close",     CmdClose,    { "close 258" },  nullptr },
    { "Info",      CmdInfo,     {},               "Name = c\r\nStyle = 0x10CF0000\r\n" },
    { "Refresh",   CmdRefresh,  {},               nullptr },
};

TEST_P(PopupTargetTest, TheChosenItemActsOnTheWindowTheMenuWasOpenedFor)
{
    const RetargetCase& c = GetParam();
    AddWindow("a");
    AddWindow("b");
    AddWindow("c", Visible | 0x00CF0000);
    List();
    Desktop.selected = 2;
    Desktop.focus = ListControl;
    Desktop.popupChoice = c.command;
    Desktop.whilePopupOpen = [] {
        Desktop.windows.insert(Desktop.windows.begin(), { 0x200, u"new on top", Visible, 0, 0, 0, 0, 0, 0 });
        HandleEvent(EventCommand, CmdRefresh);
    };
    HandleEvent(EventCommand, CmdPopupMenu);
    ASSERT_EQ(1, Desktop.popupShown);
    ASSERT_EQ("new on top", ListTexts().at(0)) << "the refresh held under the menu";
    EXPECT_EQ(c.requests, Desktop.requests);
    if (c.pageStart)
        EXPECT_EQ(0u, Desktop.pageText.find(c.pageStart)) << Desktop.pageText;

    // The menu's choice is used once, whatever the item: a command from elsewhere acts on the selected window.
    Desktop.requests.clear();
    Desktop.selected = 1;
    ShowPage(ListPage);
    OnCommand(CmdClose);
    EXPECT_EQ(Requests{ "close 256" }, Desktop.requests);
}

INSTANTIATE_TEST_SUITE_P(Items, PopupTargetTest, ::testing::ValuesIn(RetargetCases),
                         [](const ::testing::TestParamInfo<RetargetCase>& info) { return std::string(info.param.name); });

// The menu is open for window a, the second of two; another program posts window commands meanwhile, then
// the user chooses Minimize. What was posted acts on the selection, as it would without the menu, the
// user's choice on a alone: the window on top, selected once the posted command has refreshed the list, is
// never touched.
struct PostedUnderMenuCase {
    const char* name;
    int command, times;
    std::vector<std::string> requests;
};

void PrintTo(const PostedUnderMenuCase& c, std::ostream* os) { *os << c.name; }

class PostedUnderMenuTest : public ActionsTest, public ::testing::WithParamInterface<PostedUnderMenuCase> {};

const PostedUnderMenuCase PostedUnderMenuCases[] = {
    /* name                 command      times  requests */
    { "OneClose",           CmdClose,    1,     { "close 257", "show 257 6" } },
    { "FortyMinimizes",     CmdMinimize, 40,    { "show 257 6", "show 257 6" } },
};

TEST_P(PostedUnderMenuTest, ActsOnTheSelectionAndTheChoiceOnTheMenusWindow)
{
    const PostedUnderMenuCase& c = GetParam();
    AddWindow("top");
    AddWindow("a").refusesClose = true;
    List();
    Desktop.selected = 1;
    Desktop.focus = ListControl;
    Desktop.popupChoice = CmdMinimize;
    Desktop.whilePopupOpen = [&] {
        for (int i = 0; i < c.times; i++)
            HandleEvent(EventCommand, c.command);
    };
    HandleEvent(EventCommand, CmdPopupMenu);
    EXPECT_EQ(c.requests, Desktop.requests);
}

INSTANTIATE_TEST_SUITE_P(Commands, PostedUnderMenuTest, ::testing::ValuesIn(PostedUnderMenuCases),
                         [](const ::testing::TestParamInfo<PostedUnderMenuCase>& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, AMenuClosedWithoutAChoiceLeavesTheCommandsToTheSelectedWindow)
{
    AddWindow("a");
    AddWindow("b");
    List();
    Desktop.selected = 1;
    Desktop.focus = ListControl;
    HandleEvent(EventCommand, CmdPopupMenu);
    ASSERT_EQ(1, Desktop.popupShown);
    EXPECT_EQ(0u, AppState.popupWindow);
    Desktop.selected = 0;
    OnCommand(CmdClose);
    EXPECT_EQ(Requests{ "close 256" }, Desktop.requests);
}

}  // namespace
