// A resident window in use: what ends a use and hides it, what ends the program, the key that calls the
// window up on the window used before and steps down the list, switching on the key's release, and the
// menu's choice of a use that ended.
#include "tests/desktop_test.h"

#include "app/handlers.h"
#include "app/startup.h"
#include "app/use.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

using Log = std::vector<std::string>;

const uint32_t Ctrl = ModifierCtrl, Alt = ModifierAlt;
const WindowHandle First = 0x100, Second = 0x101, Third = 0x102;   // as AddWindow numbers them

// Started resident, then called up by the key with nothing of its own in front.
class ResidentUseTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ResidentHotkey = { "Hotkey=Ctrl+Alt+W", Ctrl | Alt, 'W' };
        AddWindow("first");
        AddWindow("second", StyleVisible | StyleMinimize);
        OpenMainWindow();
        BeginFirstUse();
        HandleEvent(EventHotkey, 0);
        Desktop.selected = 1;
        Desktop.requests.clear();
        Desktop.windowLog.clear();
    }
    void Hide()
    {
        OnButton(CancelButton);
        ASSERT_FALSE(Desktop.mainWindowShown);
        Desktop.windowLog.clear();
        Desktop.requests.clear();
    }
};

// What ends a use hides the window instead of ending the program, a text page switched back to the
// list without taking the focus; the close box and Alt+F4 hide it too.
TEST_F(ResidentUseTest, EndingAUseHidesOnTheListPage)
{
    const struct {
        const char* what;
        Page page;
        const char* query;
        EventKind kind;
        int number;
        bool shown;
        UseState use;
        Log requests;
    } cases[] = {
        /* what                        page      query  event         number             shown  use          requests */
        { "switch button",             ListPage, "",    EventControl, SwitchButton,      false, UseOver,     { "show 257 9", "foreground 257" } },
        { "Enter",                     ListPage, "",    EventCommand, CmdSwitch,         false, UseOver,     { "show 257 9", "foreground 257" } },
        { "Enter, text page",          TextPage, "",    EventCommand, CmdSwitch,         true,  UseOngoing,  {} },
        { "minimize all",              ListPage, "",    EventControl, MinimizeAllButton, false, UseOver,     { "show 256 6", "show 257 6" } },
        { "minimize all, text page",   TextPage, "",    EventControl, MinimizeAllButton, false, UseOver,     { "show 256 6", "show 257 6" } },
        { "cancel",                    ListPage, "",    EventControl, CancelButton,      false, UseOver,     {} },
        { "cancel, text page",         TextPage, "",    EventControl, CancelButton,      false, UseOver,     {} },
        { "Escape",                    ListPage, "",    EventCommand, CmdEscape,         false, UseOver,     {} },
        { "Escape, a query typed",     ListPage, "fi",  EventCommand, CmdEscape,         true,  UseOngoing,  {} },
        { "Escape, text page",         TextPage, "",    EventCommand, CmdEscape,         true,  UseOngoing,  {} },
        { "close request",             ListPage, "",    EventClose,   0,                 false, UseOver,     {} },
        { "close request, text page",  TextPage, "",    EventClose,   0,                 false, UseOver,     {} },
        { "another window in front",   ListPage, "",    EventLeft,    0,                 false, UseOver,     {} },
        { "left on a text page",       TextPage, "",    EventLeft,    0,                 false, UseOver,     {} },
    };
    for (const auto& c : cases) {
        SetUp();
        ShowPage(c.page);
        for (const char* unit = c.query; *unit; unit++)
            HandleEvent(EventCharacter, *unit);
        Desktop.windowLog.clear();
        HandleEvent(c.kind, c.number);
        EXPECT_EQ(c.use, AppState.use) << c.what;
        EXPECT_EQ(c.requests, Desktop.requests) << c.what;
        EXPECT_EQ(c.shown, Desktop.mainWindowShown) << c.what;
        if (!c.shown) {
            EXPECT_TRUE(AppState.listPageActive) << c.what << ": the list page for the next use";
            EXPECT_TRUE(Desktop.visible[ListControl] && !Desktop.visible[TextPageControl]) << c.what;
            EXPECT_EQ(Log{ "hidden" }, Desktop.windowLog) << c.what << ": the focus is left where it was";
        }
    }
}

// A hidden window has no user to close it: a close request then comes from another program, as a task
// manager ends a program, and so does the end of the session, shown or not.
TEST_F(ResidentUseTest, ACloseRequestWhileHiddenAndTheSessionsEndEndTheProgram)
{
    const struct {
        const char* what;
        bool hidden;
        EventKind kind;
    } cases[] = {
        /* what                        hidden  event */
        { "close request, hidden",     true,   EventClose },
        { "end of session, hidden",    true,   EventEndSession },
        { "end of session, shown",     false,  EventEndSession },
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.hidden)
            Hide();
        EXPECT_TRUE(HandleEvent(c.kind, 0)) << c.what;
        EXPECT_EQ(ProgramOver, AppState.use) << c.what;
    }
}

// The system may end the process as soon as it has been told of the session's end: the program has
// ended by then, its key and its mutex given up.
TEST_F(ResidentUseTest, TheSessionsEndEndsTheProgramBeforeItIsAnswered)
{
    AppState.instanceMutex = 8;
    HandleEvent(EventEndSession, 0);
    EXPECT_EQ((Log{ "unregister hotkey", "close 8" }), Desktop.handleLog);
    EXPECT_EQ(1, Desktop.exits);
    EXPECT_TRUE(Desktop.released);
}

TEST_F(ResidentUseTest, AnEmptyListHasNothingToSwitchToAndStaysShown)
{
    Hide();
    Desktop.windows.clear();
    HandleEvent(EventHotkey, 0);
    HandleEvent(EventCommand, CmdSwitch);
    EXPECT_TRUE(Desktop.mainWindowShown);
    EXPECT_EQ(UseOngoing, AppState.use);
}

// Called up from hidden: the walk is made before the window shows, the search is cleared and the list
// focused once the window is shown, whatever page it was hidden with.
TEST_F(ResidentUseTest, TheKeyWhileHiddenWalksAnewThenShowsTheListFocused)
{
    for (Page hiddenWith : { ListPage, TextPage }) {
        SCOPED_TRACE(hiddenWith == ListPage ? "hidden with the list page" : "hidden by another program on a text page");
        SetUp();
        HandleEvent(EventCharacter, 's');
        OnCommand(CmdHelp);
        if (hiddenWith == ListPage)
            OnButton(CancelButton);
        else
            UiHideMainWindow();
        ASSERT_FALSE(Desktop.mainWindowShown);
        AddWindow("opened while hidden");
        Desktop.windowLog.clear();

        HandleEvent(EventHotkey, 0);
        EXPECT_EQ((Log{ "rebuilt", "shown", "focus 1" }), Desktop.windowLog);
        EXPECT_EQ((std::vector<std::string>{ "first", MinimizedLabel("second"), "opened while hidden" }), ListTexts());
        EXPECT_TRUE(AppState.searchQuery.empty());
        EXPECT_EQ(u"Nom de la fen\u00EAtre", Desktop.listHeading) << "the heading without a query";
        EXPECT_TRUE(AppState.listPageActive);
        EXPECT_TRUE(Desktop.visible[ListControl] && !Desktop.visible[TextPageControl]);
        EXPECT_EQ(UseOngoing, AppState.use);
    }
}

// The window in front when the key is pressed is the one the user is in: the list selects the one used
// before it, so that the key and Enter go back to it.
TEST_F(ResidentUseTest, TheKeySelectsTheFirstWindowOtherThanTheOneInFront)
{
    const struct {
        const char* what;
        WindowHandle front;
        int windows;
        int selected;
    } cases[] = {
        /* what                          front   windows  selected */
        { "the first listed in front",   First,  3,       1 },
        { "a window not listed",         0x9999, 3,       0 },
        { "nothing in front",            0,      3,       0 },
        { "the only window listed",      First,  1,       0 },
    };
    for (const auto& c : cases) {
        SetUp();
        Hide();
        Desktop.windows.resize(1);
        for (int i = 1; i < c.windows; i++)
            AddWindow("more");
        Desktop.foreground = c.front;
        HandleEvent(EventHotkey, 0);
        EXPECT_EQ(c.selected, Desktop.selected) << c.what;
        ASSERT_TRUE(Desktop.mainWindowShown) << c.what;
        HandleEvent(EventCommand, CmdSwitch);
        EXPECT_EQ("foreground " + std::to_string(First + c.selected), Desktop.requests.back()) << c.what;
    }
}

// Pressed while the list is shown, the key moves the selection one row down, from the last row back to
// the first, and walks nothing; a second start refreshes.
TEST_F(ResidentUseTest, TheKeyAgainStepsDownTheListWithoutWalking)
{
    AddWindow("third");
    Hide();
    Desktop.foreground = First;
    HandleEvent(EventHotkey, 0);
    ASSERT_EQ(1, Desktop.selected);
    const int snapshots = Desktop.snapshots;
    for (int expected : { 2, 0, 1 }) {
        HandleEvent(EventHotkey, 0);
        EXPECT_EQ(expected, Desktop.selected);
    }
    EXPECT_EQ(snapshots, Desktop.snapshots) << "the key walked the windows";
    EXPECT_TRUE(Desktop.mainWindowShown);
}

// On a text page the key brings the list page back, walked anew, with the selection as when it called
// the window up.
TEST_F(ResidentUseTest, TheKeyOnATextPageBringsTheListBack)
{
    Hide();
    Desktop.foreground = First;
    HandleEvent(EventHotkey, 0);
    OnCommand(CmdHelp);
    ASSERT_FALSE(AppState.listPageActive);
    AddWindow("opened meanwhile");
    HandleEvent(EventHotkey, 0);
    EXPECT_TRUE(AppState.listPageActive);
    EXPECT_TRUE(Desktop.visible[ListControl] && !Desktop.visible[TextPageControl]);
    EXPECT_EQ(ListControl, Desktop.focus);
    EXPECT_EQ(3u, Desktop.items.size());
    EXPECT_EQ(1, Desktop.selected);
}

// A second start refreshes and clears the search; hidden, it walks the windows before the window shows.
TEST_F(ResidentUseTest, ASecondStartRefreshesClearsTheSearchAndBringsItForward)
{
    for (bool hidden : { false, true }) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        SetUp();
        HandleEvent(EventCharacter, 's');
        if (hidden)
            Hide();
        AddWindow("opened meanwhile");
        Desktop.windowLog.clear();
        HandleEvent(EventCommand, CmdBroughtBack);
        EXPECT_EQ(hidden ? (Log{ "rebuilt", "shown", "focus 1" }) : (Log{ "rebuilt", "shown" }), Desktop.windowLog);
        EXPECT_EQ(3u, Desktop.items.size());
        EXPECT_EQ(0, Desktop.selected);
        EXPECT_TRUE(AppState.searchQuery.empty());
        EXPECT_EQ(UseOngoing, AppState.use);
    }
}

// A second start finds the resident instance hidden: no show request reaches it, so that it walks the
// windows before it shows itself.
TEST(ResidentSecondStart, SendsNoShowRequestToAHiddenInstance)
{
    for (bool shown : { true, false }) {
        ResetDesktop();
        Desktop.mutexExists = true;
        Desktop.runningInstance = 0x4242;
        Desktop.runningInstanceShown = shown;
        RunProgram();
        Log expected = { "allow foreground 16962" };
        if (shown)
            expected.insert(expected.end(), { "show 16962 0", "show 16962 6", "show 16962 9" });
        expected.push_back("command 16962 12");
        EXPECT_EQ(expected, Desktop.requests) << (shown ? "shown" : "hidden");
    }
}

// ---- switching on the key's release ----

class SwitchOnReleaseTest : public ResidentUseTest {
protected:
    void SetUp() override
    {
        ResidentUseTest::SetUp();
        AddWindow("third");
        ResidentHotkey.switchOnRelease = true;
        Hide();
        Desktop.foreground = First;
    }
};

// Held modifiers: the key steps, and letting go switches to the selected window, the list hidden first.
TEST_F(SwitchOnReleaseTest, HeldModifiersStepAndLettingGoSwitches)
{
    Desktop.modifiersDown = true;
    HandleEvent(EventHotkey, 0);
    EXPECT_TRUE(Desktop.mainWindowShown);
    EXPECT_TRUE(Desktop.watchingModifiers);
    HandleEvent(EventHotkey, 0);
    EXPECT_EQ(2, Desktop.selected);
    Desktop.windowLog.clear();
    Desktop.requests.clear();
    Desktop.modifiersDown = false;
    HandleEvent(EventModifiersReleased, 0);
    EXPECT_FALSE(Desktop.mainWindowShown);
    EXPECT_EQ((Log{ "stop watching modifiers", "hidden" }), Desktop.windowLog);
    EXPECT_EQ(Log{ "foreground 258" }, Desktop.requests);
    EXPECT_EQ(UseOver, AppState.use);
}

// A tap, the modifiers let go by the time the key is handled, switches to the window used before at
// once: the list is walked and never shown.
TEST_F(SwitchOnReleaseTest, ATapSwitchesToTheWindowUsedBeforeWithoutShowingTheList)
{
    HandleEvent(EventHotkey, 0);
    EXPECT_EQ(Log{ "rebuilt" }, Desktop.windowLog);
    EXPECT_EQ((Log{ "show 257 9", "foreground 257" }), Desktop.requests) << "the second window, minimized";
    EXPECT_FALSE(Desktop.mainWindowShown);
    EXPECT_EQ(UseOver, AppState.use);
}

// Typing, an arrow key, Escape with the modifiers held or a click turns the release off for the use;
// Enter switches, held modifiers or not.
TEST_F(SwitchOnReleaseTest, WhatTheUserDoesMeanwhileTurnsTheReleaseOff)
{
    const struct {
        const char* what;
        int input;
        bool switched;
    } cases[] = {
        /* what          input       switched */
        { "a letter",    'Q',        false },
        { "an arrow",    0x28,       false },
        { "Escape",      KeyEscape,  false },
        { "a click",     0,          false },
        { "Enter",       KeyReturn,  true },
    };
    for (const auto& c : cases) {
        SetUp();
        Desktop.modifiersDown = true;
        HandleEvent(EventHotkey, 0);
        HandleEvent(EventInput, c.input);
        EXPECT_EQ(!c.switched, Desktop.mainWindowShown) << c.what;
        EXPECT_FALSE(Desktop.watchingModifiers) << c.what;
        Desktop.requests.clear();
        HandleEvent(EventModifiersReleased, 0);
        EXPECT_EQ(!c.switched, Desktop.mainWindowShown) << c.what << ": the release switched";
        EXPECT_TRUE(Desktop.requests.empty()) << c.what;
    }
}

// Without the option, or with a combination without modifiers, the key calls the list up as it does.
TEST_F(SwitchOnReleaseTest, TakesNoEffectWithoutModifiers)
{
    ResidentHotkey.modifiers = 0;
    ResidentHotkey.virtualKey = KeyF1 + 11;
    HandleEvent(EventHotkey, 0);
    EXPECT_TRUE(Desktop.mainWindowShown);
    EXPECT_FALSE(Desktop.watchingModifiers);
}

// ---- the popup menu of a use that ended ----

// An end held under the menu ends the use: the choice is left undone, also when the key has called the
// window up again meanwhile, and nothing acts on the hidden window.
TEST_F(ResidentUseTest, TheMenusChoiceIsLeftUndoneWhenTheUseEndedUnderIt)
{
    const struct {
        const char* what;
        std::vector<std::pair<EventKind, int>> held;
        bool shown;
    } cases[] = {
        { "cancel",               { { EventControl, CancelButton } },                       false },
        { "Escape",               { { EventCommand, CmdEscape } },                          false },
        { "left",                 { { EventLeft, 0 } },                                     false },
        { "cancel, then the key", { { EventControl, CancelButton }, { EventHotkey, 0 } },   true },
    };
    for (const auto& c : cases) {
        SetUp();
        Desktop.focus = ListControl;
        Desktop.popupChoice = CmdInfo;
        Desktop.whilePopupOpen = [&c] {
            for (const auto& event : c.held)
                HandleEvent(event.first, event.second);
        };
        HandleEvent(EventRightButton, 0);
        EXPECT_EQ(c.shown, Desktop.mainWindowShown) << c.what;
        EXPECT_TRUE(AppState.listPageActive) << c.what << ": the info page of the menu's choice";
        EXPECT_TRUE(Desktop.pageText.empty()) << c.what;
    }
}

// A popup request posted to the hidden window opens no menu: it would take the foreground.
TEST_F(ResidentUseTest, AHiddenWindowOpensNoMenu)
{
    Hide();
    Desktop.focus = ListControl;
    OnCommand(CmdPopupMenu);
    HandleEvent(EventRightButton, 0);
    EXPECT_EQ(0, Desktop.popupShown);
}

// A hidden window's control never takes the focus, which would activate it.
TEST_F(ResidentUseTest, AHiddenWindowTakesNoFocus)
{
    Hide();
    Desktop.focus = 0;
    OnCommand(CmdHelp);
    OnCommand(CmdEscape);
    EXPECT_EQ(0, Desktop.focus);
    EXPECT_TRUE(Desktop.windowLog.empty()) << Desktop.windowLog.front();
}

}  // namespace
