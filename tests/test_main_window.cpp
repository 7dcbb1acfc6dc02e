// The main window's parts, the page switch, the popup menu's conditions and states, and Tab order.
#include "tests/desktop_test.h"

#include "records/app_state.h"
#include "records/settings.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

// The fixture leaves OpenMainWindow to the tests, since one of them has to make the popup menu
// fail before the window is built.
class MainWindowTest : public DesktopTest {};

TEST_F(MainWindowTest, TheWindowIsBuiltFromTheTextsWithItsMenuAndShortcuts)
{
    OpenMainWindow();
    EXPECT_EQ(ExpectedTexts[TitleText], Desktop.mainTitle);
    EXPECT_EQ((std::vector<std::string>{ ExpectedTexts[SwitchText], ExpectedTexts[MinimizeAllText],
                                         ExpectedTexts[CancelText] }),
              Desktop.buttonCaptions);
    // The loop below adds i to MinimizeItemText, so the six captions must have consecutive text
    // numbers in the same order as these commands.
    const int commands[PopupItemCount] = { CmdMinimize, CmdRestore, CmdMaximize, CmdClose, CmdRefresh, CmdInfo };
    std::vector<std::pair<int, std::string>> items;
    for (int i = 0; i < PopupItemCount; i++)
        items.push_back({ commands[i], PopupCaption(MinimizeItemText + i, ExpectedTexts[MinimizeItemText + i]) });
    EXPECT_EQ(items, Desktop.popupItems);
    // The keys are Windows virtual key codes: 0x5D is the menu key, 0x79 with Shift is Shift+F10,
    // 0x74 is F5, 0x70 is F1, 0x0D is Enter and 0x1B is Escape.
    const struct { int key; bool shift; int command; } shortcuts[] = {
        { 0x5D, false, CmdPopupMenu }, { 0x79, true, CmdPopupMenu }, { 0x74, false, CmdRefresh },
        { 0x70, false, CmdHelp },      { 0x0D, false, CmdSwitch },   { 0x1B, false, CmdEscape },
    };
    // The loop reads six entries by index, so a shorter list has to stop the test here.
    ASSERT_EQ(6u, Desktop.shortcuts.size());
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(shortcuts[i].key, Desktop.shortcuts[i].virtualKey) << i;
        EXPECT_EQ(shortcuts[i].shift, Desktop.shortcuts[i].shift) << i;
        EXPECT_EQ(shortcuts[i].command, Desktop.shortcuts[i].command) << i;
    }
    EXPECT_TRUE(AppState.listPageActive);
}

TEST_F(MainWindowTest, WithoutAPopupMenuOnlyEnterAndEscapeRemain)
{
    // The failure is set before the window opens, because the menu and the shortcuts are made
    // while opening. Without the menu, the keys for the popup, refresh and help are not expected
    // either.
    Desktop.failPopupMenu = true;
    OpenMainWindow();
    EXPECT_TRUE(Desktop.popupItems.empty());
    ASSERT_EQ(2u, Desktop.shortcuts.size());
    EXPECT_EQ(CmdSwitch, Desktop.shortcuts[0].command);
    EXPECT_EQ(CmdEscape, Desktop.shortcuts[1].command);
    // A listed window meets the popup's other conditions, so the missing menu alone keeps it from
    // opening.
    AddWindow("editor");
    RefreshWindowList();
    ShowPopupMenu();
    EXPECT_EQ(0, Desktop.popupShown);
}

TEST_F(MainWindowTest, ThePageSwitchEnablesShowsAndFocusesOneOfTheTwoControls)
{
    OpenMainWindow();
    // Opening leaves the list page active, so starting with the text page makes each of the three
    // steps a real change, in both directions.
    for (Page page : { TextPage, ListPage, TextPage }) {
        SCOPED_TRACE(page == ListPage ? "list page" : "text page");
        ShowPage(page);
        bool list = page == ListPage;
        EXPECT_EQ(list, AppState.listPageActive);
        EXPECT_EQ(list, Desktop.enabled[ListControl]);
        EXPECT_EQ(list, Desktop.visible[ListControl]);
        EXPECT_EQ(!list, Desktop.enabled[TextPageControl]);
        EXPECT_EQ(!list, Desktop.visible[TextPageControl]);
        EXPECT_EQ(list ? ListControl : TextPageControl, Desktop.focus);
        // The buttons belong to both pages and must stay usable whichever one is shown.
        for (int button : { SwitchButton, MinimizeAllButton, CancelButton })
            EXPECT_TRUE(Desktop.enabled[button] && Desktop.visible[button]);
    }
}

TEST_F(MainWindowTest, ThePopupOpensOnlyWithTheListFocusedAndAnItemSelected)
{
    OpenMainWindow();
    ShowPopupMenu();   // empty list
    AddWindow("editor");
    RefreshWindowList();
    // An item is selected by now, so this call fails on the focus alone. The next one fails
    // because the text page has taken the focus from the list.
    Desktop.focus = CancelButton;
    ShowPopupMenu();
    ShowPage(TextPage);
    ShowPopupMenu();
    EXPECT_EQ(0, Desktop.popupShown);
    ShowPage(ListPage);
    ShowPopupMenu();
    EXPECT_EQ(1, Desktop.popupShown);
}

// Each item depends on one style bit: minimize on 0x00020000, restore on the sizing border
// 0x00040000, maximize on 0x00010000. 0x10CF0000 has all three. 0x30C80000 is minimized but has no
// sizing border, so even there restore is disabled.
TEST_F(MainWindowTest, WindowItemsFollowTheBoxesAndBorderOfTheSelectedWindow)
{
    const struct { const char* what; uint32_t style; bool minimize, restore, maximize; } cases[] = {
        { "overlapped window",                 0x10CF0000, true,  true,  true },
        { "dialog: caption and system menu",   0x10C80000, false, false, false },
        { "minimized without a sizing border", 0x30C80000, false, false, false },
        { "sizing border only",                0x10040000, false, true,  false },
        { "minimize box only",                 0x10020000, true,  false, false },
        { "maximize box only",                 0x10010000, false, false, true },
    };
    for (const auto& c : cases) {
        // A fresh desktop for each row keeps the previous row's window and item states out of the
        // checks.
        ResetDesktop();
        OpenMainWindow();
        AddWindow("target", c.style);
        RefreshWindowList();
        ShowPopupMenu();
        EXPECT_EQ(1, Desktop.popupShown) << c.what;
        EXPECT_EQ(c.minimize, Desktop.popupItemEnabled[CmdMinimize]) << c.what;
        EXPECT_EQ(c.restore, Desktop.popupItemEnabled[CmdRestore]) << c.what;
        EXPECT_EQ(c.maximize, Desktop.popupItemEnabled[CmdMaximize]) << c.what;
        EXPECT_EQ(3u, Desktop.popupItemEnabled.size()) << c.what << ": close, refresh and info are never touched";
    }
}

TEST_F(MainWindowTest, AnItemWithoutAWindowLeavesTheWindowItemsEnabled)
{
    OpenMainWindow();
    Desktop.items = { { u"no window", 0 } };
    Desktop.selected = 0;
    // The items start disabled, as a previous popup could have left them, so finding them enabled
    // proves that ShowPopupMenu set them again.
    Desktop.popupItemEnabled = { { CmdMinimize, false }, { CmdRestore, false }, { CmdMaximize, false } };
    ShowPopupMenu();
    EXPECT_EQ(1, Desktop.popupShown);
    EXPECT_TRUE(Desktop.popupItemEnabled[CmdMinimize] && Desktop.popupItemEnabled[CmdRestore] &&
                Desktop.popupItemEnabled[CmdMaximize]);
}

// The order is list, text page, switch, minimize all, cancel, and the control of the page not
// shown is skipped. On the list page, going back from the switch button passes over the text page
// to the list. A start from 0, which is none of the controls, gives the first usable one.
TEST_F(MainWindowTest, TabVisitsTheControlsOfThePageInCreationOrderAndWraps)
{
    OpenMainWindow();
    const struct { Page page; int from; bool backwards; int to; } cases[] = {
        { ListPage, ListControl,       false, SwitchButton },
        { ListPage, SwitchButton,      false, MinimizeAllButton },
        { ListPage, MinimizeAllButton, false, CancelButton },
        { ListPage, CancelButton,      false, ListControl },
        { ListPage, ListControl,       true,  CancelButton },
        { ListPage, SwitchButton,      true,  ListControl },
        { ListPage, 0,                 false, ListControl },
        { TextPage, CancelButton,      false, TextPageControl },
        { TextPage, TextPageControl,   true,  CancelButton },
        { TextPage, TextPageControl,   false, SwitchButton },
    };
    for (const auto& c : cases) {
        // The page has to be set first, since it decides which of the two page controls can be
        // visited.
        ShowPage(c.page);
        EXPECT_EQ(c.to, NextTabControl(c.from, c.backwards))
            << "page " << c.page << " from " << c.from << (c.backwards ? " backwards" : "");
    }
}

TEST_F(MainWindowTest, SelectedWindowHandleReadsTheSelectedItemsData)
{
    OpenMainWindow();
    // With nothing selected the handle is 0, the same value as for an item without a window, so
    // callers need only one test.
    EXPECT_EQ(0u, SelectedWindowHandle());
    // The data differ from the positions, so returning the index 1 instead of the data 0x20 would
    // show.
    Desktop.items = { { u"a", 0x10 }, { u"b", 0x20 } };
    Desktop.selected = 1;
    EXPECT_EQ(0x20u, SelectedWindowHandle());
}

}  // namespace
