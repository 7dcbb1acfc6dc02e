// Switching to, showing, closing and minimizing listed windows, and the popup's window commands.
#include "tests/desktop_test.h"

#include "app/app_state.h"
#include "app/handlers.h"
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
        EXPECT_EQ(0u, AppState.quitRequested);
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

}  // namespace
