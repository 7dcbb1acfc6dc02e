// The resident mode's notification-area icon: added once the window is open and its key registered,
// its tip, its click and its menu's captions and choices, and its removal whatever ends the program.
#include "tests/desktop_test.h"

#include "app/handlers.h"
#include "app/startup.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/main_window.h"
#include "tests/expected_texts.h"

namespace {

using Log = std::vector<std::string>;

const std::string DefaultTitle = ExpectedTexts[TitleText];
const std::string DefaultClose = ExpectedTexts[CloseItemText];

class TrayIconTest : public DesktopTest {};

// ---- a whole run: the icon at start, and at the end ----

struct StartCase {
    const char* name;
    const char* commandLine;
    bool hotkeyTaken;        // another program holds the combination
    bool failMainWindow;
    std::string tip;         // the icon's, or empty for none
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class TrayIconStartTest : public DesktopTest, public ::testing::WithParamInterface<StartCase> {};

// The icon comes with the resident mode alone, once the window is open and its key registered, and is
// gone once the program has ended.
TEST_P(TrayIconStartTest, AddedOnlyForAResidentStartAndRemovedAtItsEnd)
{
    const StartCase& c = GetParam();
    AddWindow("editor");
    Desktop.commandLine = c.commandLine;
    Desktop.hotkeyTaken = c.hotkeyTaken;
    Desktop.failMainWindow = c.failMainWindow;
    Desktop.events = { { EventClose, 0 } };
    RunProgram();
    Log expected;
    if (!c.tip.empty())
        expected = { "added " + c.tip, "removed" };
    EXPECT_EQ(expected, Desktop.trayLog);
    EXPECT_FALSE(Desktop.trayIconShown);
    EXPECT_EQ(1, Desktop.exits);
}

const StartCase StartCases[] = {
    /* name                  command line                                                   taken  fail   tip */
    { "Normal",              "brindelle.exe",                                               false, false, "" },
    { "NormalWithGroups",    "brindelle.exe \"Window list\" a b c 0",                       false, false, "" },
    { "SixthWithoutLabel",   "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkeys=Ctrl+Alt+W",   false, false, "" },
    { "ResidentDefaults",    "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W",    false, false,
      DefaultTitle + " (Ctrl+Alt+W)" },
    { "ResidentOwnTitle",    "brindelle.exe \"Window list\" \"\" \"\" \"\" \"\" hotkey=win+shift+f12", false, false,
      "Window list (Shift+Win+F12)" },
    { "KeyNamesNothing",     "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt",      false, false, "" },
    { "KeyHeldElsewhere",    "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W",    true,  false, "" },
    { "WindowNotMade",       "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W",    false, true,  "" },
};

INSTANTIATE_TEST_SUITE_P(Starts, TrayIconStartTest, ::testing::ValuesIn(StartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The menu's captions: the window's title, and the popup menu's close caption, which the fourth group's
// fourth field replaces as it does the popup's.
struct MenuCase {
    const char* name;
    const char* groups;      // before Hotkey=
    const char* menu;        // the captions the menu is shown with, "show|end"
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class TrayMenuTextsTest : public DesktopTest, public ::testing::WithParamInterface<MenuCase> {};

// Chosen from the menu, the end item ends the program as a close request does: the key and the mutex
// given up, the icon removed.
TEST_P(TrayMenuTextsTest, TheMenuShowsTheTitleAndTheCloseCaptionAndItsEndItemEnds)
{
    const MenuCase& c = GetParam();
    AddWindow("editor");
    Desktop.commandLine = std::string("brindelle.exe ") + c.groups + " Hotkey=Ctrl+Alt+W";
    Desktop.events = { { EventTray, TrayMenu }, { EventHotkey, 0 } };
    Desktop.trayMenuChoice = TrayEnd;
    RunProgram();
    ASSERT_EQ(3u, Desktop.trayLog.size()) << "added, the menu, removed";
    EXPECT_EQ(std::string("menu ") + c.menu, Desktop.trayLog[1]);
    EXPECT_EQ("removed", Desktop.trayLog[2]);
    EXPECT_EQ(Log{}, Desktop.windowLog) << "the key after the end was handled: nothing walked or shown";
    EXPECT_EQ((Log{ "open", "create", "register hotkey", "unregister hotkey", "close 8" }), Desktop.handleLog);
    EXPECT_TRUE(Desktop.released);
    EXPECT_EQ(1, Desktop.exits);
}

const MenuCase MenuCases[] = {
    /* name                 groups                                                       menu */
    { "Defaults",           "\"\" \"\" \"\" \"\" \"\"",                                  "Liste de fen\xEA" "tre active|Fermer" },
    { "OwnTitle",           "\"Window list\" \"\" \"\" \"\" \"\"",                       "Window list|Fermer" },
    { "FourthGroup",        "\"\" \"\" \"\" \"Minimize;Restore;Maximize;Quit;Refresh;Info\" \"\"",
      "Liste de fen\xEA" "tre active|Quit" },
    { "FourthGroupEnglish", "\"Window list\" \"Switch to;Cancel;Minimize all\" \"Minimized;Maximized\" "
                            "\"Minimize;Restore;Maximize;Close;Refresh;Info\" \"\"",       "Window list|Close" },
    { "FourthFieldEmpty",   "\"\" \"\" \"\" \"A;B;C;;E;F\" \"\"",                        "Liste de fen\xEA" "tre active|Fermer" },
    { "FourFieldsShort",    "\"\" \"\" \"\" \"A;B;C\" \"\"",                             "Liste de fen\xEA" "tre active|Fermer" },
};

INSTANTIATE_TEST_SUITE_P(Groups, TrayMenuTextsTest, ::testing::ValuesIn(MenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// However the program ends, the icon goes before the exit, also when a thread of the toolkit did not stop
// and the process ends at once.
TEST_F(TrayIconTest, TheIconIsRemovedWhenTheProgramEndsAtOnce)
{
    Desktop.commandLine = "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W";
    Desktop.workerAtWork = true;
    Desktop.events = { { EventClose, 0 } };
    RunProgram();
    EXPECT_TRUE(Desktop.exitedAtOnce);
    EXPECT_EQ((Log{ "added " + DefaultTitle + " (Ctrl+Alt+W)", "removed" }), Desktop.trayLog);
}

// ---- the icon used while the program runs resident ----

struct UseCase {
    const char* name;
    bool shown;              // the window shown when the icon is used
    int action;
    int menuChoice;
    Log windowLog;
    bool shownAfter;
    UseState use;
};

void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

class TrayIconUseTest : public DesktopTest, public ::testing::WithParamInterface<UseCase> {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ResidentHotkey = { "Hotkey=Ctrl+Alt+W", ModifierCtrl | ModifierAlt, 'W' };
        AddWindow("first");
        AddWindow("second");
        OpenMainWindow();
        AppState.use = UseOver;
        Desktop.mainWindowShown = false;
    }
};

// A click calls the list up as the key does, and so does the menu's default item, or brings a shown one
// forward; the end item ends the program; a menu closed without a choice leaves everything as it was.
TEST_P(TrayIconUseTest, AClickOrTheMenusChoiceDoesWhatTheKeyOrTheEndDoes)
{
    const UseCase& c = GetParam();
    if (c.shown)
        HandleEvent(EventHotkey, 0);
    AddWindow("opened meanwhile");
    Desktop.windowLog.clear();
    Desktop.trayMenuChoice = c.menuChoice;
    bool ends = HandleEvent(EventTray, c.action);
    Log menus;
    if (c.action == TrayMenu)
        menus = { "menu " + DefaultTitle + "|" + DefaultClose };
    EXPECT_EQ(menus, Desktop.trayLog);
    EXPECT_EQ(c.windowLog, Desktop.windowLog);
    EXPECT_EQ(c.shownAfter, Desktop.mainWindowShown);
    EXPECT_EQ(c.use, AppState.use);
    EXPECT_EQ(c.use == ProgramOver, ends);
    if (!c.windowLog.empty() && c.windowLog.front() == "rebuilt") {
        EXPECT_EQ(3u, Desktop.items.size()) << "walked anew";
        EXPECT_EQ(0, Desktop.selected);
    }
}

const UseCase UseCases[] = {
    /* name                 shown  action     menu choice   window log                              shown after  use */
    { "ClickWhileHidden",   false, TrayClick, 0,            { "rebuilt", "shown", "focus 1" },      true,        UseOngoing },
    { "ClickWhileShown",    true,  TrayClick, 0,            { "shown" },                            true,        UseOngoing },
    { "MenuShowsTheList",   false, TrayMenu,  TrayShowList, { "rebuilt", "shown", "focus 1" },      true,        UseOngoing },
    { "MenuEnds",           false, TrayMenu,  TrayEnd,      {},                                     false,       ProgramOver },
    { "MenuEndsWhileShown", true,  TrayMenu,  TrayEnd,      {},                                     true,        ProgramOver },
    { "MenuClosedUnchosen", false, TrayMenu,  0,            {},                                     false,       UseOver },
};

INSTANTIATE_TEST_SUITE_P(Uses, TrayIconUseTest, ::testing::ValuesIn(UseCases),
                         [](const ::testing::TestParamInfo<UseCase>& info) { return std::string(info.param.name); });

// Without the resident mode there is no icon: an icon's event, which another program could fake, does
// nothing at all.
TEST_F(TrayIconTest, WithoutTheResidentModeTheIconsEventsDoNothing)
{
    AddWindow("first");
    OpenMainWindow();
    Desktop.trayMenuChoice = TrayEnd;
    for (int action : { TrayClick, TrayMenu }) {
        Desktop.windowLog.clear();
        EXPECT_FALSE(HandleEvent(EventTray, action)) << action;
        EXPECT_EQ(Log{}, Desktop.windowLog) << action;
        EXPECT_EQ(Log{}, Desktop.trayLog) << action << ": no menu";
    }
}

}  // namespace
