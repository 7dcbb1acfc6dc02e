// Start-up order, the single-instance guard, the failure path, and what each event and handler does.
#include "tests/desktop_test.h"

#include "app/handlers.h"
#include "app/startup.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

using Log = std::vector<std::string>;

// Adds nothing to the base fixture: a test first puts its conditions into Desktop, then calls
// RunProgram, which runs from start-up to the exit, and finally reads what Desktop recorded.
class StartupTest : public DesktopTest {};

TEST_F(StartupTest, AFirstInstanceOpensFillsFocusesAndEndsThroughTheLoop)
{
    AddWindow("editor");
    // Escape on the list page ends the program, so the help command queued behind it must stay
    // unhandled. Had the loop gone on, help would have filled the page text that is checked below.
    Desktop.events = { { EventCommand, CmdEscape }, { EventCommand, CmdHelp } };
    RunProgram();
    // The mutex is first looked for, then created as none was found, and its handle is closed at
    // the end. The whole log is compared, so an extra or reordered call fails too.
    EXPECT_EQ((Log{ "open", "create", "close 8" }), Desktop.handleLog);
    EXPECT_EQ(ExpectedTexts[TitleText], Desktop.mainTitle);
    EXPECT_EQ((std::vector<std::string>{ "editor" }), ListTexts());
    EXPECT_EQ(ListControl, Desktop.focus);
    EXPECT_EQ(ProgramOver, AppState.use);
    EXPECT_TRUE(Desktop.pageText.empty()) << "no event is handled after the one that ends the loop";
    EXPECT_TRUE(Desktop.released);
    EXPECT_EQ(1, Desktop.exits);
    EXPECT_FALSE(Desktop.exitedAtOnce) << "the libraries' clean-up skipped with every thread stopped";
}

// A worker that did not stop when asked may hold a lock that the libraries' clean-up would wait for.
TEST_F(StartupTest, AWorkerStillAtWorkAtTheEndIsNotWaitedFor)
{
    // The single difference from the ordinary end above: the resources are still released and
    // there is still one exit, but the process leaves at once instead of running the libraries'
    // clean-up.
    Desktop.workerAtWork = true;
    Desktop.events = { { EventCommand, CmdEscape } };
    RunProgram();
    EXPECT_TRUE(Desktop.released);
    EXPECT_EQ(1, Desktop.exits);
    EXPECT_TRUE(Desktop.exitedAtOnce);
}

// The mutex found at the open step, or created by another instance between that step and the creation.
TEST_F(StartupTest, ASecondInstanceBringsTheFirstBackRefreshedAndEndsWithoutAWindow)
{
    // Each row is one moment at which the other instance can be noticed. In the first the open
    // succeeds and no creation follows; in the second the open finds nothing and the creation
    // reports a mutex that already exists.
    const struct {
        const char* what;
        bool opened, createdExisting;
        Log handles;
    } cases[] = {
        /* what                           opened  created existing  mutex calls */
        { "mutex opened",                 true,   false,            { "open" } },
        { "mutex created, already there", false,  true,             { "open", "create" } },
    };
    for (const auto& c : cases) {
        // The logs and the exit count add up over runs, so without a reset the second row would
        // also see the first row's entries.
        ResetDesktop();
        Desktop.mutexExists = c.opened;
        Desktop.mutexCreatedExisting = c.createdExisting;
        // Hexadecimal 4242 is 16962 in decimal, the number that the expected requests below carry.
        Desktop.runningInstance = 0x4242;
        RunProgram();
        EXPECT_EQ((Log{ "allow foreground 16962", "show 16962 0", "show 16962 6", "show 16962 9", "command 16962 12" }),
                  Desktop.requests)
            << c.what << ": allowed the foreground, hidden, minimized, restored, then its search cleared and its list "
            << "refreshed";
        EXPECT_EQ(c.handles, Desktop.handleLog) << c.what << ": the mutex is neither used nor closed";
        EXPECT_FALSE(Desktop.mainWindowOpen) << c.what;
        EXPECT_TRUE(UiTexts.windowTitle.empty()) << c.what << ": texts are never loaded";
        EXPECT_EQ(1, Desktop.exits) << c.what;
    }
}

// Before the toolkit loads its first library, on every path out of start-up.
TEST_F(StartupTest, TheLibrarySearchIsRestrictedFirst)
{
    // One row for each way through start-up: into the event loop, out because another instance
    // runs, and out because the mutex can't be made.
    const struct {
        const char* what;
        bool mutexExists, failMutex;
    } cases[] = {
        /* what                  mutex exists  fails */
        { "first instance",      false,        false },
        { "second instance",     true,         false },
        { "no mutex",            false,        true },
    };
    for (const auto& c : cases) {
        ResetDesktop();
        Desktop.mutexExists = c.mutexExists;
        Desktop.failMutex = c.failMutex;
        // The first instance needs this event to leave its loop; the other two rows end before a
        // window is open.
        Desktop.events = { { EventClose, 0 } };
        RunProgram();
        EXPECT_EQ((Log{ "restrict library search", "init toolkit" }), Desktop.setupLog) << c.what;
    }
}

TEST_F(StartupTest, AMutexThatCannotBeCreatedEndsSilently)
{
    Desktop.failMutex = true;
    RunProgram();
    EXPECT_FALSE(Desktop.mainWindowOpen);
    // Unlike a window that can't be created, this failure shows no error box, and the empty window
    // title below shows that it ends before the texts are loaded.
    EXPECT_TRUE(Desktop.errorTitle.empty());
    EXPECT_TRUE(UiTexts.windowTitle.empty());
    EXPECT_EQ(1, Desktop.exits);
}

TEST_F(StartupTest, AWindowThatCannotBeCreatedShowsTheErrorBoxAndFillsNothing)
{
    // The two creation steps fail in turn, and both must lead to the same box and the same orderly
    // end.
    for (bool controls : { false, true }) {
        SCOPED_TRACE(controls ? "the controls fail" : "the main window fails");
        ResetDesktop();
        // Gives a fill something to list: with no window on the desktop, the empty list expected
        // below would prove nothing.
        AddWindow("editor");
        (controls ? Desktop.failControls : Desktop.failMainWindow) = true;
        RunProgram();
        EXPECT_EQ("Error", Desktop.errorTitle);
        EXPECT_EQ("Can't create windows !", Desktop.errorText);
        EXPECT_TRUE(Desktop.items.empty());
        EXPECT_EQ(1, Desktop.exits);
        EXPECT_TRUE(Desktop.released);
    }
}

TEST_F(StartupTest, TheCommandLineIsReadBeforeTheWindowIsOpened)
{
    Desktop.commandLine = "brindelle.exe Switcher";
    Desktop.events = { { EventClose, 0 } };
    RunProgram();
    // The title was recorded as the window was made, so the argument must have been read by then.
    // A default title here would mean that the order was reversed.
    EXPECT_EQ("Switcher", Desktop.mainTitle);
    EXPECT_EQ(StyleVisible, StyleFilter.styleShown);
}

// ---- the handlers ----

class HandlerTest : public DesktopTest {
protected:
    // Also called by the table tests at the start of each row, so it has to rebuild the whole
    // state. The windows get the handles 256 and 257 each time, and the expected requests rely on
    // that.
    void SetUp() override
    {
        DesktopTest::SetUp();
        AddWindow("first");
        AddWindow("second", StyleVisible | StyleMinimize);
        OpenMainWindow();
        RefreshWindowList();
        // Picks the second window, the minimized one, so a switch has to restore it as well as
        // bring it forward: "show 257 9", then "foreground 257".
        Desktop.selected = 1;
        // Drops whatever the set-up asked for, so that a test compares the requests of its own
        // event alone.
        Desktop.requests.clear();
    }
};

// One event sent to a given page, with the use state and the window requests that must follow. The
// number is a control for EventControl, a command for EventCommand, and 0 for a close request.
struct HandlerCase {
    const char* what;
    Page page;
    EventKind kind;
    int number;
    UseState use;
    std::vector<std::string> requests;
};

TEST_F(HandlerTest, EachEventActsAndLeavesTheUseAsItsRowSays)
{
    // Rows come in pairs where the page matters. The switch button, Enter and Escape do nothing to
    // the use on the text page, while minimize all, cancel and a close request end the program
    // from either page. Minimize all also asks for window 257, though it is minimized already.
    const HandlerCase cases[] = {
        { "switch button",            ListPage, EventControl, SwitchButton,      ProgramOver, { "show 257 9", "foreground 257" } },
        { "switch button, text page", TextPage, EventControl, SwitchButton,      UseOngoing,  {} },
        { "minimize all",             ListPage, EventControl, MinimizeAllButton, ProgramOver, { "show 256 6", "show 257 6" } },
        { "minimize all, text page",  TextPage, EventControl, MinimizeAllButton, ProgramOver, { "show 256 6", "show 257 6" } },
        { "cancel",                   ListPage, EventControl, CancelButton,      ProgramOver, {} },
        { "cancel, text page",        TextPage, EventControl, CancelButton,      ProgramOver, {} },
        { "list control event",       ListPage, EventControl, ListControl,       UseOngoing,  {} },
        { "text page control event",  TextPage, EventControl, TextPageControl,   UseOngoing,  {} },
        { "Enter",                    ListPage, EventCommand, CmdSwitch,         ProgramOver, { "show 257 9", "foreground 257" } },
        { "Enter, text page",         TextPage, EventCommand, CmdSwitch,         UseOngoing,  {} },
        { "Escape",                   ListPage, EventCommand, CmdEscape,         ProgramOver, {} },
        { "Escape, text page",        TextPage, EventCommand, CmdEscape,         UseOngoing,  {} },
        { "refresh",                  TextPage, EventCommand, CmdRefresh,        UseOngoing,  {} },
        { "unknown command",          ListPage, EventCommand, 12,                UseOngoing,  {} },
        { "command 0",                ListPage, EventCommand, 0,                 UseOngoing,  {} },
        { "close request",            ListPage, EventClose,   0,                 ProgramOver, {} },
        { "close request, text page", TextPage, EventClose,   0,                 ProgramOver, {} },
    };
    for (const auto& c : cases) {
        SetUp();
        ShowPage(c.page);
        HandleEvent(c.kind, c.number);
        EXPECT_EQ(c.use, AppState.use) << c.what;
        EXPECT_EQ(c.requests, Desktop.requests) << c.what;
    }
}

TEST_F(HandlerTest, EscapeOnTheTextPageReturnsToTheFocusedListAndASecondEscapeEnds)
{
    OnCommand(CmdHelp);
    // Stops the test here if help did not change the page, because the next Escape would then end
    // the program and the later checks would mislead.
    ASSERT_FALSE(AppState.listPageActive);
    OnCommand(CmdEscape);
    EXPECT_TRUE(AppState.listPageActive);
    EXPECT_EQ(ListControl, Desktop.focus);
    EXPECT_EQ(UseOngoing, AppState.use);
    OnCommand(CmdEscape);
    EXPECT_EQ(ProgramOver, AppState.use);
}

TEST_F(HandlerTest, RefreshOnTheTextPageRebuildsTheHiddenListAndKeepsThePage)
{
    OnCommand(CmdHelp);
    // Opened after the list was filled, so its entry can come only from a rebuild.
    AddWindow("third");
    OnCommand(CmdRefresh);
    EXPECT_EQ((std::vector<std::string>{ "first", MinimizedLabel("second"), "third" }), ListTexts());
    EXPECT_FALSE(AppState.listPageActive);
    // The fixture had selected entry 1; the rebuild puts the selection back on the first entry.
    EXPECT_EQ(0, Desktop.selected);
}

TEST_F(HandlerTest, ActivationFocusesTheControlOfThePageShown)
{
    // Moves the focus off the expected control first; otherwise the check could pass on a focus
    // left from before the activation.
    Desktop.focus = CancelButton;
    HandleEvent(EventActivate, 0);
    EXPECT_EQ(ListControl, Desktop.focus);
    OnCommand(CmdHelp);
    Desktop.focus = CancelButton;
    HandleEvent(EventActivate, 0);
    EXPECT_EQ(TextPageControl, Desktop.focus);
}

TEST_F(HandlerTest, ARightButtonPressAndThePopupCommandOpenTheMenu)
{
    HandleEvent(EventRightButton, 0);
    OnCommand(CmdPopupMenu);
    // One opening for each of the two ways in, the mouse press and the command.
    EXPECT_EQ(2, Desktop.popupShown);
}

// ---- the popup menu's own loop: what arrives meanwhile is held until it closes ----

TEST_F(HandlerTest, AFloodHeldUnderTheMenuIsHandedOverAsOneEventOfEachKind)
{
    Desktop.focus = ListControl;
    // The fixture's own refresh has already read titles, so the test counts from here.
    const int readsBefore = Desktop.titleReads;
    // Runs while the menu is open, so these calls to HandleEvent are nested in the one that opened
    // it.
    Desktop.whilePopupOpen = [] {
        // Handled one by one, these 40000 commands would read two titles each, 80000 in all;
        // merged by kind, they read 4.
        for (int i = 0; i < 20000; i++) {
            HandleEvent(EventCommand, CmdBroughtBack);
            HandleEvent(EventCommand, CmdRefresh);
        }
        for (int i = 0; i < 20; i++) {
            HandleEvent(EventCommand, CmdPopupMenu);
            HandleEvent(EventRightButton, 0);
        }
    };
    HandleEvent(EventRightButton, 0);
    EXPECT_EQ(1, Desktop.popupShown) << "a request held under the menu opened it again";
    EXPECT_EQ(2 * 2, Desktop.titleReads - readsBefore) << "one second start and one refresh, of two windows each";
}

// In order: the help page, then Escape back to the list, and the characters as typed. In reverse order
// Escape would end the program on the list page.
TEST_F(HandlerTest, EventsHeldUnderTheMenuAreHandedOverInOrder)
{
    Desktop.focus = ListControl;
    Desktop.whilePopupOpen = [] {
        HandleEvent(EventCommand, CmdHelp);
        HandleEvent(EventCommand, CmdEscape);
        // The literal's array ends with a zero unit, which the test inside the loop skips. Two
        // equal letters are used to show that characters, unlike repeated commands, are not merged
        // into one.
        for (char16_t unit : u"ss")
            if (unit)
                HandleEvent(EventCharacter, unit);
    };
    EXPECT_FALSE(HandleEvent(EventRightButton, 0));
    EXPECT_EQ(UseOngoing, AppState.use);
    EXPECT_TRUE(AppState.listPageActive);
    // The list is showing again, so the text left in the page is the evidence that help was
    // carried out before Escape.
    EXPECT_EQ(0u, Desktop.pageText.find("Brindelle ")) << Desktop.pageText;
    EXPECT_EQ(u"ss", AppState.searchQuery);
}

// Characters are held up to their bound and no further; an event of another kind that comes after
// them is held whatever came before. Backspaces on an empty query change nothing, so the one letter at
// the bound shows whether the characters past it were dropped.
TEST_F(HandlerTest, CharactersPastTheirBoundAreDroppedAndAnEndAfterThemIsKept)
{
    // The query tells the outcomes apart: "kd" would mean the bound was passed, and an empty one
    // that the last held letter was lost. A second start clears the query itself, hence its empty
    // value.
    const struct {
        const char* what;
        EventKind kind;
        int number;
        UseState use;
        std::u16string query;
        bool listPage;
    } cases[] = {
        /* what             event         number          use          query  list page */
        { "close request",  EventClose,   0,              ProgramOver, u"k",  true },
        { "second start",   EventCommand, CmdBroughtBack, UseOngoing,  u"",   true },
        { "help",           EventCommand, CmdHelp,        UseOngoing,  u"k",  false },
    };
    for (const auto& c : cases) {
        SetUp();
        Desktop.focus = ListControl;
        Desktop.whilePopupOpen = [&c] {
            // Starts at 1 to send one backspace fewer than the limit, leaving exactly one place
            // for the letter that follows.
            for (size_t i = 1; i < HeldCharacterLimit; i++)
                HandleEvent(EventCharacter, '\b');
            HandleEvent(EventCharacter, 'k');   // the last one held
            HandleEvent(EventCharacter, 'd');   // past the bound
            HandleEvent(c.kind, c.number);
        };
        HandleEvent(EventRightButton, 0);
        EXPECT_EQ(c.use, AppState.use) << c.what;
        EXPECT_EQ(c.query, AppState.searchQuery) << c.what;
        EXPECT_EQ(c.listPage, AppState.listPageActive) << c.what;
    }
}

TEST_F(HandlerTest, AnEndHeldUnderTheMenuEndsTheProgramBeforeTheChoiceActs)
{
    Desktop.focus = ListControl;
    // Had this choice been carried out, it would have left a request to minimize the selected
    // window.
    Desktop.popupChoice = CmdMinimize;
    Desktop.whilePopupOpen = [] { HandleEvent(EventClose, 0); };
    EXPECT_TRUE(HandleEvent(EventRightButton, 0));
    EXPECT_EQ(ProgramOver, AppState.use);
    // The message is evaluated only when the check fails, that is, when there is a first request
    // to print, so front() is not called on an empty list.
    EXPECT_TRUE(Desktop.requests.empty()) << Desktop.requests.front();
}

}  // namespace
