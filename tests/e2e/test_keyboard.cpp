// Keys on the list page: focus movement, the focus when the window is activated again, Enter with
// nothing to switch to, and the popup menu.
#include "e2e.h"

#include "../expected_texts.h"

struct TabCycle {
    const char* name;
    int modifiers;
    int order[4];   // the control focused after each press, starting from the list
};

static const TabCycle TabCycles[] = {
    /* name        modifiers   order */
    { "Tab",       NoModifier, { SwitchId, MinimizeAllId, CancelId, ListId } },
    { "ShiftTab",  Shift,      { CancelId, MinimizeAllId, SwitchId, ListId } },
};

static void PrintTo(const TabCycle& row, std::ostream* out) { *out << row.name; }

class Keyboard : public testing::TestWithParam<TabCycle> {};

TEST_P(Keyboard, TabAndShiftTabCycleThroughTheListPage)
{
    const TabCycle& cycle = GetParam();
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_EQ(FocusedControlId(program), ListId);
    for (int step = 0; step < 4; step++) {
        ASSERT_TRUE(PressKey(program.main, VK_TAB, cycle.modifiers));
        int expected = cycle.order[step];
        EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(program) == expected; }))
            << "after press " << step + 1 << " expected control " << expected << " focused, seen "
            << FocusedControlId(program);
    }
    EXPECT_TRUE(IsRunning(program));
}

INSTANTIATE_TEST_SUITE_P(Keys, Keyboard, testing::ValuesIn(TabCycles), RowName());

// ---- the focus when the main window is activated again ----

// Another window comes to the front, then the main window is brought back as a user does: by the
// Alt+Tab-like SetForegroundWindow of another program, or by a click on its title bar.
enum WayBack { ByForeground, ByTitleBarClick };

// Right of the title, clear of the fixture, which covers the main window's left part.
static POINT OnTitleBar(HWND window)
{
    RECT rect = WindowRectOf(window);
    return { rect.right - 120, rect.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2 };
}

// The program's thread has handled losing the activation. Wine hands it the loss and the return as two
// notifications, and drops both when the thread takes them only after the foreground is back: no message
// comes, the window stays behind the other one and the focus stays where it was. No user is that quick
// while the thread is idle, nor is the driver once it waits for this.
static bool LostActivation(const Program& program)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(program.info.dwThreadId, &info) && info.hwndActive != program.main;
}

static const int TabOrder[] = { ListId, SwitchId, MinimizeAllId, CancelId };

struct Reactivation {
    const char* name;
    int tabs;       // Tab presses from the list first, Shift+Tab presses when negative
    WayBack way;
    bool busy;      // the program's thread held from before the fixture comes forward until after the click
};

// The foreground handed back while the thread is busy is no row: Wine then activates nothing (above).
static const Reactivation Reactivations[] = {
    /* name                                          tabs  way              busy */
    { "SwitchButtonAfterOneTabBackByTheForeground",   1,   ByForeground,    false },
    { "SwitchButtonAfterTheWholeTabOrderByForeground", 5,  ByForeground,    false },
    { "CancelButtonAfterShiftTabBackByTheForeground", -1,  ByForeground,    false },
    { "SwitchButtonAfterOneTabBackByATitleBarClick",  1,   ByTitleBarClick, false },
    { "MinimizeAllAfterTwoTabsBackByATitleBarClick",  2,   ByTitleBarClick, false },
    { "TitleBarClickWhileTheThreadIsBusy",            1,   ByTitleBarClick, true },
};

static void PrintTo(const Reactivation& row, std::ostream* out) { *out << row.name; }

class Reactivated : public testing::TestWithParam<Reactivation> {};

TEST_P(Reactivated, OnTheListPageTheListTakesTheFocusFromAButton)
{
    const Reactivation& row = GetParam();
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture in front of the program" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    int presses = row.tabs < 0 ? -row.tabs : row.tabs;
    for (int press = 1; press <= presses; press++) {
        ASSERT_TRUE(PressKey(program.main, VK_TAB, row.tabs < 0 ? Shift : NoModifier));
        int expected = TabOrder[(row.tabs < 0 ? 4 - press % 4 : press) % 4];
        ASSERT_TRUE(WaitUntil([&] { return FocusedControlId(program) == expected; }))
            << "after press " << press << " expected control " << expected << " focused, seen "
            << FocusedControlId(program);
    }
    int focused = FocusedControlId(program);
    POINT caption = OnTitleBar(program.main);
    DWORD_PTR hit = 0;
    SendMessageTimeoutA(program.main, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y), SMTO_ABORTIFHUNG,
                        DefaultTimeoutMs, &hit);
    ASSERT_EQ(hit, static_cast<DWORD_PTR>(HTCAPTION)) << "at " << caption.x << "," << caption.y;

    if (row.busy) {
        // Taken in order once the thread runs again: the loss of the activation, then the click. The
        // pointer is put on the title bar first: moved over a hung window, Wine can put it back late.
        ASSERT_TRUE(MoveMouse(caption));
        ASSERT_NE(SuspendThread(program.info.hThread), static_cast<DWORD>(-1));
        testing::AssertionResult given = MakeForeground(fixture.window);
        if (given)
            ClickAt(caption);
        ResumeThread(program.info.hThread);
        ASSERT_TRUE(given);
    } else {
        ASSERT_TRUE(MakeForeground(fixture.window));
        ASSERT_TRUE(WaitUntil([&] { return LostActivation(program); })) << "the main window stayed active";
        ASSERT_TRUE(row.way == ByForeground ? MakeForeground(program.main) : Click(caption));
    }
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == program.main; }))
        << "the main window did not come back to the foreground";
    EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(program) == ListId; }))
        << "control " << FocusedControlId(program) << " has the focus, control " << focused << " had it before";
}

INSTANTIATE_TEST_SUITE_P(Ways, Reactivated, testing::ValuesIn(Reactivations), RowName());

// Every window fails "styleHidden = all bits", so the list is empty.
static const char EmptyListParameters[] = "\"\" \"\" \"\" \"\" \"0;4294967295\"";

// Enter on the list and on each button, reached with Tab from the list.
struct EnterFocus {
    const char* name;
    int tabs;       // from the list
    int focused;    // the control Enter is pressed on
    int next;       // the one the Tab after Enter focuses
};

static const EnterFocus EnterFocuses[] = {
    /* name                  tabs  focused        next */
    { "OnTheList",           0,    ListId,        SwitchId },
    { "OnTheSwitchButton",   1,    SwitchId,      MinimizeAllId },
    { "OnTheMinimizeAllButton", 2, MinimizeAllId, CancelId },
    { "OnTheCancelButton",   3,    CancelId,      ListId },
};

static void PrintTo(const EnterFocus& row, std::ostream* out) { *out << row.name; }

class EmptyList : public testing::TestWithParam<EnterFocus> {};

TEST_P(EmptyList, EnterDoesNothingWhereverTheFocusIs)
{
    const EnterFocus& row = GetParam();
    Fixture fixture;   // would be listed if the filter were not applied
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture the filter hides" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program, EmptyListParameters));
    HWND list = Control(program, ListId);
    std::vector<ListItem> items = ListItems(list);
    ASSERT_TRUE(items.empty()) << "the fifth parameter group should hide every window, yet " << items.size()
                               << " are listed, the first [" << items[0].text << "]";
    EXPECT_EQ(ListSelectedIndex(list), -1);
    ASSERT_TRUE(TabToControl(program, row.tabs, row.focused));

    // The Tab after Enter shows that Enter has been taken from the queue, since input is handled in order.
    ASSERT_TRUE(PressKey(program.main, VK_RETURN));
    ASSERT_TRUE(PressKey(program.main, VK_TAB));
    EXPECT_TRUE(WaitUntil([&] { return FocusedControlId(program) == row.next || !IsRunning(program); }));
    ASSERT_TRUE(IsRunning(program)) << "Enter ended the program";
    EXPECT_EQ(FocusedControlId(program), row.next);
    EXPECT_EQ(TopLevelWindows(program.info.dwProcessId, MainWindowClass).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Focus, EmptyList, testing::ValuesIn(EnterFocuses), RowName());

struct MenuKey {
    const char* name;
    WORD virtualKey;
    int modifiers;
};

static const MenuKey MenuKeys[] = {
    { "ShiftF10",        VK_F10,  Shift },
    { "ContextMenuKey",  VK_APPS, NoModifier },
};

static void PrintTo(const MenuKey& row, std::ostream* out) { *out << row.name; }

class PopupMenuKey : public testing::TestWithParam<MenuKey> {};

TEST_P(PopupMenuKey, OpensTheMenuAtThePointerWithItsSixItems)
{
    const MenuKey& key = GetParam();
    // An ordinary overlapped window, selected first: every item enabled.
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture for the popup menu" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    std::vector<ListItem> listed = ListItems(Control(program, ListId));
    ASSERT_FALSE(listed.empty());
    ASSERT_EQ(Hex(listed[0].data), Hex(HandleOf(fixture.window)))
        << "expected the fixture first in the list, found [" << listed[0].text << "]";

    POINT pointer = CentreOf(program.main);
    ASSERT_TRUE(MoveMouse(pointer));
    ASSERT_TRUE(PressKey(program.main, key.virtualKey, key.modifiers));
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = VisiblePopupMenu(program.info.dwProcessId)) != nullptr; }))
        << "no popup menu opened";
    RECT placed = WindowRectOf(menu);
    EXPECT_EQ(placed.left, pointer.x - 1);
    EXPECT_EQ(placed.top, pointer.y - 1);

    std::vector<MenuItem> items;
    ASSERT_TRUE(ReadPopupMenu(menu, items)) << "the probe DLL did not answer";
    ASSERT_EQ(items.size(), std::size(PopupCommands));
    for (size_t i = 0; i < items.size(); i++) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        int text = MinimizeItemText + static_cast<int>(i);
        EXPECT_EQ(items[i].id, PopupCommands[i]);
        EXPECT_EQ(items[i].text, PopupCaption(text, ExpectedTexts[text]));
        EXPECT_EQ(Hex(items[i].type), Hex(MFT_STRING));
        EXPECT_EQ(items[i].state & MFS_GRAYED, 0u) << "grayed for a WS_OVERLAPPEDWINDOW window";
    }

    // Escape closes the menu and nothing else.
    SendKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !VisiblePopupMenu(program.info.dwProcessId); })) << "the menu stayed open";
    ASSERT_TRUE(IsRunning(program));
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Keys, PopupMenuKey, testing::ValuesIn(MenuKeys), RowName());
