// One instance at a time: the second instance, the mutex given up at the end, and the failure path
// when the window cannot be created.
#include "e2e.h"

TEST(Instances, SecondInstanceEndsAtOnceAndBringsTheFirstBackRestored)
{
    Program first;
    ASSERT_TRUE(LaunchReady(first));
    // Minimized from outside, so that bringing it back shows.
    ShowWindowAsync(first.main, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(first.main); })) << "the first instance could not be minimized";

    Program second;
    LaunchOptions options;
    options.suspended = true;
    ASSERT_TRUE(Launch(second, options));
    CreateWatch watch;
    ASSERT_TRUE(WatchCreatedWindows(watch, second.info.dwProcessId));
    ResumeThread(second.info.hThread);
    EXPECT_TRUE(WaitForExit(second, 0));
    StopWatching(watch);
    EXPECT_EQ(CreatedOfClass(watch, MainWindowClass), 0u) << "the second instance opened a main window";

    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(first.main) && !IsIconic(first.main); }))
        << "the first instance's window: visible " << IsWindowVisible(first.main) << ", minimized "
        << IsIconic(first.main);
    EXPECT_FALSE(IsZoomed(first.main));
    EXPECT_TRUE(IsRunning(first));
    EXPECT_EQ(TopLevelWindows(first.info.dwProcessId, MainWindowClass).size(), 1u);
    ASSERT_TRUE(PressKey(first.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(first));
}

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

static HWND ErrorBox(const Program& program)
{
    for (HWND window : TopLevelWindows(program.info.dwProcessId, "#32770"))
        if (IsWindowVisible(window) && WindowText(window) == "Error")
            return window;
    return nullptr;
}

TEST(Instances, FailedWindowCreationShowsTheErrorBoxThenEndsWithZero)
{
    // A window to list, had the program gone on to fill its list.
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture beside the failure" }));
    CrippledExe exe;
    ASSERT_TRUE(MakeExeWithoutRichEdit(exe));
    Program program;
    LaunchOptions options;
    options.exePath = exe.path;
    ASSERT_TRUE(Launch(program, options));

    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = ErrorBox(program)) != nullptr || !IsRunning(program); }) && box)
        << "no visible box titled \"Error\" from " << program.commandLine << "; running " << IsRunning(program);
    EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), "Can't create windows !");
    HWND ok = GetDlgItem(box, IDOK);
    EXPECT_EQ(WindowText(ok), "OK");
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr) << "an MB_OK box has a single button";
    HWND owner = GetWindow(box, GW_OWNER);
    EXPECT_TRUE(!owner || ProcessOf(owner) == program.info.dwProcessId) << "owned by another process's window";
    // Whatever window exists meanwhile has an empty list: no refresh ran.
    for (HWND main : TopLevelWindows(program.info.dwProcessId, MainWindowClass)) {
        if (HWND list = GetDlgItem(main, ListId)) {
            EXPECT_TRUE(ListItems(list).empty()) << "the list was filled although creation failed";
        }
    }
    EXPECT_TRUE(IsRunning(program)) << "the program must wait for the box to be closed";

    ASSERT_TRUE(PressKey(box, VK_RETURN));
    EXPECT_TRUE(EndedCleanly(program));
}
