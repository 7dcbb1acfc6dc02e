// One instance at a time: the second instance, the mutex given up at the end, and the failure path
// when the window cannot be created.
#include "e2e.h"

// The second process is created suspended so that the window watch is in place before any of its
// code runs. A main window that it opened only for a moment would therefore still be counted.
TEST(Instances, SecondInstanceEndsAtOnceAndBringsTheFirstBackRestored)
{
    Program first;
    ASSERT_TRUE(LaunchReady(first));
    // Minimized from outside, so that bringing it back shows.
    ShowWindowAsync(first.main, SW_MINIMIZE);
    // ShowWindowAsync returns without waiting for the window to change, so the test polls.
    // Starting the second instance earlier could find the first not yet minimized, and the
    // restoring would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(first.main); })) << "the first instance could not be minimized";

    Program second;
    LaunchOptions options;
    options.suspended = true;
    ASSERT_TRUE(Launch(second, options));
    CreateWatch watch;
    ASSERT_TRUE(WatchCreatedWindows(watch, second.info.dwProcessId));
    ResumeThread(second.info.hThread);
    EXPECT_TRUE(WaitForExit(second, 0));
    // The count is read once the process has ended and the watch has stopped, so no later window
    // can change it.
    StopWatching(watch);
    EXPECT_EQ(CreatedOfClass(watch, MainWindowClass), 0u) << "the second instance opened a main window";

    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(first.main) && !IsIconic(first.main); }))
        << "the first instance's window: visible " << IsWindowVisible(first.main) << ", minimized "
        << IsIconic(first.main);
    // A maximized window would also pass the check for visible and not minimized; this one tells
    // restored from maximized.
    EXPECT_FALSE(IsZoomed(first.main));
    EXPECT_TRUE(IsRunning(first));
    EXPECT_EQ(TopLevelWindows(first.info.dwProcessId, MainWindowClass).size(), 1u);
    ASSERT_TRUE(PressKey(first.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(first));
}

// A second start brings the first back with its list rebuilt: a window opened meanwhile is listed, one
// closed meanwhile is gone, item 0 is selected, and the page shown stays.
struct BroughtBack {
    const char* name;
    bool onHelpPage;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
// of its raw bytes.
static void PrintTo(const BroughtBack& row, std::ostream* out) { *out << row.name; }

class SecondStart : public testing::TestWithParam<BroughtBack> {};

static bool Lists(const std::vector<ListItem>& items, HWND window) { return IndexOf(items, window) >= 0; }

TEST_P(SecondStart, BringsTheFirstBackWithTheDesktopAsItIsNow)
{
    Fixture closed, kept;
    ASSERT_TRUE(OpenFixture(closed, { "Fixture closed before the second start" }));
    ASSERT_TRUE(OpenFixture(kept, { "Fixture kept" }));
    Program first;
    ASSERT_TRUE(LaunchReady(first));
    // Both controls are fetched once and kept for the whole test; which page is shown is read from
    // their visibility alone.
    HWND list = Control(first, ListId), page = Control(first, TextPageId);
    if (GetParam().onHelpPage) {
        ASSERT_TRUE(PressKey(first.main, VK_F1));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(page) && !IsWindowVisible(list); })) << "F1 showed no text page";
    } else {
        // The selection is moved off item 0 first. Otherwise finding item 0 selected at the end
        // would not show that the second start had reset it.
        ASSERT_TRUE(PressKey(first.main, VK_DOWN));
        ASSERT_TRUE(WaitUntil([&] { return ListSelectedIndex(list) == 1; })) << "the down arrow did not select item 1";
    }
    // Taken before the second start, to be compared with the text afterwards.
    std::string pageText = PageText(first);

    // The user opens another program, closes a third, and leaves the first instance behind them.
    Fixture opened;
    ASSERT_TRUE(OpenFixture(opened, { "Fixture opened after the first start" }));
    AskFixtureToClose(closed);
    ASSERT_TRUE(WaitUntil([&] { return FixtureGone(closed); }));
    ASSERT_TRUE(MakeForeground(opened.window));
    // The list must still be out of date here, so that the fixture's later appearance can only
    // come from the second start.
    ASSERT_FALSE(Lists(ListItems(list), opened.window)) << "listed before any refresh";

    Program second;
    ASSERT_TRUE(Launch(second));
    EXPECT_TRUE(WaitForExit(second, 0));
    std::vector<ListItem> items;
    // The three conditions must hold in the same poll, since a list caught halfway through
    // rebuilding could meet one without the others. The lambda fills the outer items, so the
    // failure message and the check on the kept fixture use the last reading.
    EXPECT_TRUE(WaitUntil([&] {
        items = ListItems(list);
        return Lists(items, opened.window) && !Lists(items, closed.window) && ListSelectedIndex(list) == 0;
    })) << "the first instance's list: opened fixture " << (Lists(items, opened.window) ? "" : "not ") << "listed, closed one "
        << (Lists(items, closed.window) ? "still " : "not ") << "listed, selected item " << ListSelectedIndex(list);
    EXPECT_TRUE(Lists(items, kept.window));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == first.main; }))
        << "the foreground is [" << WindowText(GetForegroundWindow()) << "], not the first instance";
    EXPECT_TRUE(IsWindowVisible(first.main) && !IsIconic(first.main));
    bool help = GetParam().onHelpPage;
    // IsWindowVisible gives a BOOL, in which any nonzero value means true; comparing it with FALSE
    // makes it a bool that can be matched with help.
    EXPECT_EQ(IsWindowVisible(page) != FALSE, help) << "the page shown changed";
    EXPECT_EQ(IsWindowVisible(list) != FALSE, !help) << "the page shown changed";
    EXPECT_EQ(PageText(first), pageText);
    ASSERT_TRUE(IsRunning(first));
}

static const BroughtBack BroughtBackCases[] = {
    { "OnTheListPage", false },
    { "OnTheHelpPage", true },
};

// The names become the ends of the test names, so each must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Pages, SecondStart, testing::ValuesIn(BroughtBackCases),
                         [](const testing::TestParamInfo<BroughtBack>& info) { return std::string(info.param.name); });

TEST(Instances, NewInstanceRunsOnceTheFirstHasEnded)
{
    {
        Program first;
        ASSERT_TRUE(LaunchReady(first));
        ASSERT_TRUE(PressKey(first.main, VK_ESCAPE));
        ASSERT_TRUE(EndedCleanly(first));
    }
    Program next;
    ASSERT_TRUE(Launch(next));
    ASSERT_TRUE(WaitUntilReady(next)) << "a start after the first instance ended was taken for a second instance";
    EXPECT_TRUE(MutexHeldElsewhere());
    ASSERT_TRUE(PressKey(next.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(next));
}

TEST(Instances, FailedWindowCreationShowsTheErrorBoxThenEndsWithZero)
{
    // A window to list, had the program gone on to fill its list.
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture beside the failure" }));
    ExeCopy exe;
    ASSERT_TRUE(MakeExeWithout(exe, "brindelle-norichedit.exe", { "riched20", "riched32" }));
    Program program;
    LaunchOptions options;
    options.exePath = exe.path;
    ASSERT_TRUE(Launch(program, options));

    HWND box = nullptr;
    // The wait also stops when the program ends, so an early exit fails at once and not after the
    // full timeout. The final test of box then tells the two outcomes apart: with the program gone
    // and no box, it is null and the assertion fails.
    ASSERT_TRUE(WaitUntil([&] { return (box = ErrorBox(program)) != nullptr || !IsRunning(program); }) && box)
        << "no visible box titled \"Error\" from " << program.commandLine << "; running " << IsRunning(program);
    EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), "Can't create windows !");
    HWND ok = GetDlgItem(box, IDOK);
    EXPECT_EQ(WindowText(ok), "OK");
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr) << "an MB_OK box has a single button";
    HWND owner = GetWindow(box, GW_OWNER);
    // A box without an owner is accepted; if there is an owner, it must belong to the program's
    // own process.
    EXPECT_TRUE(!owner || ProcessOf(owner) == program.info.dwProcessId) << "owned by another process's window";
    // Whatever window exists meanwhile has an empty list: no refresh ran.
    for (HWND main : TopLevelWindows(program.info.dwProcessId, MainWindowClass)) {
        // Having no main window at all is accepted too: the loop then has nothing to check.
        if (HWND list = GetDlgItem(main, ListId)) {
            EXPECT_TRUE(ListItems(list).empty()) << "the list was filled although creation failed";
        }
    }
    // Checked before Return is pressed, while the box is still open; afterwards the program is
    // expected to end.
    EXPECT_TRUE(IsRunning(program)) << "the program must wait for the box to be closed";

    ASSERT_TRUE(PressKey(box, VK_RETURN));
    EXPECT_TRUE(EndedCleanly(program));
}
