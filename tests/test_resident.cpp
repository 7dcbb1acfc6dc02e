// The resident mode: the key's parameter, its start hidden or its error boxes, the end of a use that
// hides, and the key that calls the window up.
#include "tests/desktop_test.h"

#include "app/command_line.h"
#include "app/handlers.h"
#include "app/hotkey.h"
#include "app/startup.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

using Log = std::vector<std::string>;

const uint32_t Ctrl = ModifierCtrl, Alt = ModifierAlt, Shift = ModifierShift, Win = ModifierWin;

TEST(ParseHotkey, ModifiersAndOneKeyInAnyCaseAndOrder)
{
    const struct {
        const char* combination;
        uint32_t modifiers;
        int key;
        const char* name;
    } cases[] = {
        /* combination               modifiers               key     named */
        { "Ctrl+Alt+W",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "ctrl+alt+w",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "CTRL+ALT+W",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "Alt+Ctrl+W",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "W+Alt+Ctrl",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "Ctrl+A",                  Ctrl,                   'A',    "Ctrl+A" },
        { "Alt+Z",                   Alt,                    'Z',    "Alt+Z" },
        { "Shift+K",                 Shift,                  'K',    "Shift+K" },
        { "Win+K",                   Win,                    'K',    "Win+K" },
        { "win+shift+alt+ctrl+m",    Ctrl | Alt | Shift | Win, 'M',  "Ctrl+Alt+Shift+Win+M" },
        { "Ctrl+0",                  Ctrl,                   '0',    "Ctrl+0" },
        { "Alt+9",                   Alt,                    '9',    "Alt+9" },
        { "Ctrl+Space",              Ctrl,                   0x20,   "Ctrl+Space" },
        { "sPACE+shift",             Shift,                  0x20,   "Shift+Space" },
        { "win+f12",                 Win,                    0x7B,   "Win+F12" },
        { "F1",                      0,                      0x70,   "F1" },
        { "f9",                      0,                      0x78,   "F9" },
        { "F10",                     0,                      0x79,   "F10" },
        { "F24",                     0,                      0x87,   "F24" },
        { "Shift+F24",               Shift,                  0x87,   "Shift+F24" },
    };
    for (const auto& c : cases) {
        uint32_t modifiers = 99;
        int key = 99;
        EXPECT_TRUE(ParseHotkey(c.combination, modifiers, key)) << c.combination;
        EXPECT_EQ(c.modifiers, modifiers) << c.combination;
        EXPECT_EQ(c.key, key) << c.combination;
        EXPECT_EQ(c.name, HotkeyName(modifiers, key)) << c.combination;
    }
}

TEST(ParseHotkey, AnythingElseNamesNoCombination)
{
    const char* const cases[] = {
        "",                  // nothing after Hotkey=
        "Ctrl+Alt",          // no key
        "Ctrl",
        "Ctrl+Alt+Q+W",      // two keys
        "F1+F2",
        "W",                 // a letter, a digit or Space alone
        "5",
        "Space",
        "Ctrl+Alt+Enter",    // unknown keys
        "Ctrl+F0",
        "Ctrl+F25",
        "Ctrl+F01",
        "Ctrl+WW",
        "Ctrl+\xE9",
        "Control+W",         // unknown modifier
        "Ctrl+Alt+W+",       // an empty part
        "+Ctrl+W",
        "Ctrl++W",
        "+",
        "Ctrl+Ctrl+W",       // a modifier twice
        "Ctrl+ W",           // spaces are not trimmed
        "Ctrl-Alt-W",        // joined by another sign
        "Ctrl+Alt+W\t",
    };
    for (const char* combination : cases) {
        uint32_t modifiers = 99;
        int key = 99;
        EXPECT_FALSE(ParseHotkey(combination, modifiers, key)) << "[" << combination << "]";
        EXPECT_EQ(0u, modifiers) << "[" << combination << "]";
        EXPECT_EQ(0, key) << "[" << combination << "]";
    }
}

class ResidentTest : public DesktopTest {};

// Only the sixth parameter, and only when it begins with the label; the parameter record keeps its five
// groups whatever follows them.
TEST_F(ResidentTest, TheSixthParameterGivesTheKeyWhenItBeginsWithItsLabel)
{
    const std::string groups = "brindelle.exe T B S M 0 ";
    const struct {
        const char* sixthAndAfter;
        const char* parameter;
        int key;
    } cases[] = {
        /* sixth parameter and after        recorded parameter      key */
        { "Hotkey=Ctrl+Alt+W",              "Hotkey=Ctrl+Alt+W",    'W' },
        { "hOTKEY=ctrl+alt+w",              "hOTKEY=ctrl+alt+w",    'W' },
        { "\"Hotkey=Ctrl+Space\"",          "Hotkey=Ctrl+Space",    0x20 },
        { "Hotkey=Ctrl+Alt+W Hotkey=F1",    "Hotkey=Ctrl+Alt+W",    'W' },
        { "Hotkey=",                        "Hotkey=",              0 },
        { "Hotkey=W",                       "Hotkey=W",             0 },
        { "Hotkey",                         "",                     0 },
        { "Hotkeys=Ctrl+Alt+W",             "",                     0 },
        { "Key=Ctrl+Alt+W",                 "",                     0 },
        { " Hotkey=F1x",                    "Hotkey=F1x",           0 },
        { "x Hotkey=Ctrl+Alt+W",            "",                     0 },
        { "",                               "",                     0 },
    };
    for (const auto& c : cases) {
        ResetDesktop();
        Desktop.commandLine = groups + c.sixthAndAfter;
        LoadDefaultTexts();
        SetDefaultFilter();
        ReadCommandLine();
        EXPECT_EQ(c.parameter, ResidentHotkey.parameter) << c.sixthAndAfter;
        EXPECT_EQ(c.key, ResidentHotkey.virtualKey) << c.sixthAndAfter;
        EXPECT_EQ(c.key != 0, ResidentMode()) << c.sixthAndAfter;
        EXPECT_EQ("Titre=T\r\nBoutton=B\r\nStatus=S\r\nMenu=M\r\nWindowsStyle=0", parameterEcho) << c.sixthAndAfter;
    }
}

TEST_F(ResidentTest, AResidentStartRegistersTheKeyAndWaitsHiddenWithoutWalking)
{
    AddWindow("editor");
    Desktop.commandLine = "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Win+F12";
    Desktop.events = { { EventClose, 0 } };
    RunProgram();
    EXPECT_TRUE(Desktop.mainWindowOpen);
    EXPECT_FALSE(Desktop.mainWindowShown);
    EXPECT_EQ(ModifierWin, Desktop.hotkeyModifiers);
    EXPECT_EQ(0x7B, Desktop.hotkeyKey);
    EXPECT_EQ(Log{}, Desktop.windowLog) << "nothing walked, shown or focused before the key";
    EXPECT_TRUE(AppState.listPageActive);
    EXPECT_EQ((Log{ "open", "create", "register hotkey", "unregister hotkey", "close 8" }), Desktop.handleLog)
        << "a close request ends for real: the key given back before the mutex";
    EXPECT_TRUE(Desktop.released);
    EXPECT_EQ(1, Desktop.exits);
}

// Both end before anything is shown, the mutex given up before the box.
TEST_F(ResidentTest, AKeyThatNamesNoCombinationOrIsHeldElsewhereEndsWithItsErrorBox)
{
    const struct {
        const char* what;
        const char* parameter;
        bool taken;
        std::string text;
        Log handles;
        bool windowOpened;
    } cases[] = {
        { "no combination", "hotkey=Ctrl+Alt", false, InvalidHotkeyBoxText("hotkey=Ctrl+Alt"),
          { "open", "create", "close 8", "error box" }, false },
        { "held elsewhere", "Hotkey=alt+ctrl+w", true, HotkeyInUseBoxText("Ctrl+Alt+W"),
          { "open", "create", "register hotkey", "close 8", "error box" }, true },
    };
    for (const auto& c : cases) {
        ResetDesktop();
        AddWindow("editor");
        Desktop.commandLine = std::string("brindelle.exe a b c d e ") + c.parameter;
        Desktop.hotkeyTaken = c.taken;
        Desktop.events = { { EventHotkey, 0 } };
        RunProgram();
        EXPECT_EQ("Error", Desktop.errorTitle) << c.what;
        EXPECT_EQ(c.text, Desktop.errorText) << c.what;
        EXPECT_EQ(c.handles, Desktop.handleLog) << c.what;
        EXPECT_EQ(c.windowOpened, Desktop.mainWindowOpen) << c.what;
        EXPECT_FALSE(Desktop.mainWindowShown) << c.what;
        EXPECT_EQ(Log{}, Desktop.windowLog) << c.what << ": no event handled";
        EXPECT_TRUE(Desktop.released) << c.what;
        EXPECT_EQ(1, Desktop.exits) << c.what;
    }
}

// ---- a resident window in use ----

class ResidentUseTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ResidentHotkey = { "Hotkey=Ctrl+Alt+W", Ctrl | Alt, 'W' };
        AddWindow("first");
        AddWindow("second", StyleVisible | StyleMinimize);
        OpenMainWindow();
        HandleEvent(EventHotkey, 0);
        Desktop.selected = 1;
        Desktop.requests.clear();
        Desktop.windowLog.clear();
    }
};

// What ends a use hides the window instead of ending the program, a text page switched back to the
// list without taking the focus; the close request alone ends.
TEST_F(ResidentUseTest, EndingAUseHidesOnTheListPageAndOnlyACloseRequestEnds)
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
        { "close request",             ListPage, "",    EventClose,   0,                 true,  ProgramOver, {} },
        { "close request, text page",  TextPage, "",    EventClose,   0,                 true,  ProgramOver, {} },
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

TEST_F(ResidentUseTest, AnEmptyListHasNothingToSwitchToAndStaysShown)
{
    Desktop.windows.clear();
    HandleEvent(EventHotkey, 0);
    HandleEvent(EventCommand, CmdSwitch);
    EXPECT_TRUE(Desktop.mainWindowShown);
    EXPECT_EQ(UseOngoing, AppState.use);
}

// Called up from hidden: the walk is made before the window shows, the search is cleared, item 0 is
// selected and the list focused once the window is shown, whatever page it was hidden with.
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
        EXPECT_EQ(0, Desktop.selected);
        EXPECT_TRUE(AppState.searchQuery.empty());
        EXPECT_EQ(u"Nom de la fen\u00EAtre", Desktop.listHeading) << "the heading without a query";
        EXPECT_TRUE(AppState.listPageActive);
        EXPECT_TRUE(Desktop.visible[ListControl] && !Desktop.visible[TextPageControl]);
        EXPECT_EQ(UseOngoing, AppState.use);
    }
}

// Pressed while shown, or a second start: as a second start today, the window brought forward too.
TEST_F(ResidentUseTest, TheKeyWhileShownAndASecondStartRefreshClearTheSearchAndBringItForward)
{
    const struct {
        const char* what;
        EventKind kind;
        int number;
    } cases[] = {
        { "the key",        EventHotkey,  0 },
        { "a second start", EventCommand, CmdBroughtBack },
    };
    for (const auto& c : cases) {
        SetUp();
        HandleEvent(EventCharacter, 's');
        OnCommand(CmdHelp);
        AddWindow("opened meanwhile");
        Desktop.windowLog.clear();
        HandleEvent(c.kind, c.number);
        EXPECT_EQ((Log{ "rebuilt", "shown" }), Desktop.windowLog) << c.what;
        EXPECT_EQ(3u, Desktop.items.size()) << c.what;
        EXPECT_TRUE(AppState.searchQuery.empty()) << c.what;
        EXPECT_FALSE(AppState.listPageActive) << c.what << ": the page shown stays";
    }
}

}  // namespace
