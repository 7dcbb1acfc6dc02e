// The resident mode's notification-area icon on the real program, read from Wine's taskbar: shown while
// the program waits hidden, with the exe's image and its tip; its click and its menu; back after the
// taskbar is made anew; gone once the program has ended; none in the normal mode.
#include "e2e.h"

#include "../expected_texts.h"

#include <shellapi.h>

#include <cstdio>

// Wine's taskbar is hidden until a program adds an icon; then it shows at the screen's bottom, the icons
// at its right end.
static HWND Taskbar() { return FindWindowA("Shell_TrayWnd", nullptr); }

// The taskbar holds an icon for the window and the program's id: changing nothing of it succeeds only then.
static bool TrayIconAdded(HWND window)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = TrayIconId;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Where the shown taskbar draws the exe's own image of the small-icon size.
static bool ShownInTaskbar(RECT& icon)
{
    static const int size = GetSystemMetrics(SM_CXSMICON);
    static const std::string image = ExeIconPixels(size), overBlack = ExeIconPixels(size, 0);
    HWND taskbar = Taskbar();
    POINT at;
    if (!taskbar || !IsWindowVisible(taskbar) || !FindShownImage(WindowRectOf(taskbar), image, overBlack, size, at))
        return false;
    icon = { at.x, at.y, at.x + size, at.y + size };
    return true;
}

static std::string TaskbarState(HWND window)
{
    RECT icon;
    HWND taskbar = Taskbar();
    return std::string("the icon ") + (TrayIconAdded(window) ? "added" : "not added") + ", the taskbar " +
           (!taskbar ? "missing" : IsWindowVisible(taskbar) ? "shown" : "hidden") + ", the exe's image " +
           (ShownInTaskbar(icon) ? "drawn" : "not drawn") + " in it";
}

static testing::AssertionResult WaitForTrayIcon(HWND window, RECT& icon)
{
    if (WaitUntil([&] { return TrayIconAdded(window) && ShownInTaskbar(icon); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no icon of the program in the taskbar: " << TaskbarState(window);
}

static testing::AssertionResult WaitUntilNoTrayIcon(HWND window)
{
    RECT icon;
    if (WaitUntil([&] { return !TrayIconAdded(window) && !ShownInTaskbar(icon); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the program's icon stays: " << TaskbarState(window);
}

static POINT CentreOf(const RECT& rect) { return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 }; }

// The tip shows once the pointer has rested on the icon: the taskbar's visible tooltip window, read as
// ANSI text.
static std::string ShownTip()
{
    for (HWND window : TopLevelWindows(ProcessOf(Taskbar()), "tooltips_class32"))
        if (IsWindowVisible(window))
            return WindowText(window);
    return std::string();
}

static testing::AssertionResult ShowsTip(const RECT& icon, const std::string& tip)
{
    testing::AssertionResult moved = MoveMouse(CentreOf(icon));
    if (!moved)
        return moved;
    std::string shown;   // the last tip seen: a tooltip hides again after a while
    bool same = WaitUntil([&] {
        std::string now = ShownTip();
        if (!now.empty())
            shown = now;
        return now == tip;
    });
    MoveMouse({ 5, 5 });
    if (same)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the tip reads [" << shown << "], not [" << tip << "]";
}

static std::string Title() { return ExpectedTexts[TitleText]; }

// The library comes from the system directory.
static bool LoadsShell32(const Program& program, bool& fromSystem)
{
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::vector<std::string> modules;
    LoadedModules(program, modules);
    bool loaded = fromSystem = false;
    for (const std::string& path : modules) {
        size_t slash = path.find_last_of('\\');
        if (_stricmp(path.c_str() + (slash == std::string::npos ? 0 : slash + 1), "shell32.dll"))
            continue;
        loaded = true;
        fromSystem = !_stricmp(path.c_str(), (std::string(system) + "\\shell32.dll").c_str());
    }
    return loaded;
}

// A program started resident, its icon found in the taskbar, and another program's window in front.
class TrayIconProgram : public testing::Test {
public:
    Fixture front;
    Program program;
    RECT icon = {};

    testing::AssertionResult Start(const std::string& parameters)
    {
        testing::AssertionResult opened = OpenFixture(front, { "Fixture in front" });
        if (!opened)
            return opened;
        testing::AssertionResult started = Launch(program, parameters);
        if (started)
            started = WaitUntilResident(program);
        return started ? WaitForTrayIcon(program.main, icon) : started;
    }
    // Found again before each click: the taskbar moves its icons as others come and go.
    testing::AssertionResult ClickIcon(bool right = false)
    {
        if (!ShownInTaskbar(icon))
            return testing::AssertionFailure() << "the icon is gone: " << TaskbarState(program.main);
        return Click(CentreOf(icon), right);
    }
    testing::AssertionResult OpenMenu(HWND& menu)
    {
        testing::AssertionResult clicked = ClickIcon(true);
        if (!clicked)
            return clicked;
        if (!WaitUntil([&] { return (menu = VisiblePopupMenu(program.info.dwProcessId)) != nullptr; }))
            return testing::AssertionFailure() << "a right click on the icon opened no menu";
        return testing::AssertionSuccess();
    }
};

class TrayIcon : public TrayIconProgram {
protected:
    void SetUp() override { ASSERT_TRUE(Start(ResidentParameters("Ctrl+Alt+W"))); }
};

// ---- the icon while the program waits ----

TEST_F(TrayIcon, ShownWhileTheProgramWaitsHiddenWithShell32FromTheSystemDirectory)
{
    EXPECT_FALSE(IsWindowVisible(program.main));
    bool fromSystem = false;
    EXPECT_TRUE(LoadsShell32(program, fromSystem));
    EXPECT_TRUE(fromSystem) << "shell32.dll was loaded from elsewhere than the system directory";
}

// Its click calls the list up as the key does: shown in front, walked anew, its list focused; again
// after the use has ended.
TEST_F(TrayIcon, AClickShowsTheListInFrontWithItsListFocused)
{
    for (int use = 1; use <= 2; use++) {
        SCOPED_TRACE("use " + std::to_string(use));
        ASSERT_TRUE(MakeForeground(front.window));
        ASSERT_TRUE(ClickIcon());
        ASSERT_TRUE(WaitUntilCalledUp(program));
        EXPECT_GE(IndexOf(ListItems(Control(program, ListId)), front.window), 0) << "the window in front is not listed";
        ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
        ASSERT_TRUE(WaitUntilHidden(program));
    }
}

TEST_F(TrayIcon, TheMenusDefaultItemShowsTheList)
{
    ASSERT_TRUE(MakeForeground(front.window));
    HWND menu = nullptr;
    ASSERT_TRUE(OpenMenu(menu));
    ASSERT_TRUE(ChoosePopupItem(program, menu, 1));
    EXPECT_TRUE(WaitUntilCalledUp(program));
}

// The taskbar made anew holds no icon until the program adds its own again, with its tip; its clicks
// still reach the program.
TEST_F(TrayIcon, BackWhenTheTaskbarIsMadeAnew)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = program.main;
    data.uID = TrayIconId;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_TRUE(WaitUntilNoTrayIcon(program.main));
    DWORD_PTR result;
    ASSERT_TRUE(SendMessageTimeoutA(program.main, RegisterWindowMessageA("TaskbarCreated"), 0, 0, SMTO_NORMAL,
                                    DefaultTimeoutMs, &result));
    ASSERT_TRUE(WaitForTrayIcon(program.main, icon));
    EXPECT_TRUE(ShowsTip(icon, Title() + " (Ctrl+Alt+W)"));
    ASSERT_TRUE(MakeForeground(front.window));
    ASSERT_TRUE(ClickIcon());
    EXPECT_TRUE(WaitUntilCalledUp(program));
}

// ---- its tip and its menu, as the command line sets them ----

struct TrayTexts {
    const char* name;
    std::string parameters;
    std::string tip;
    std::string showItem, endItem;
};

static void PrintTo(const TrayTexts& row, std::ostream* out) { *out << row.name; }

static const std::string LongTitle = "A title longer than the tip holds, " + std::string(100, 'x') + " the end";

static const TrayTexts TextRows[] = {
    { "Defaults", ResidentParameters("Ctrl+Alt+W"), Title() + " (Ctrl+Alt+W)", Title(), ExpectedTexts[CloseItemText] },
    { "EnglishExample",
      "\"Window list\" \"Switch to (Enter);Cancel (Esc);Minimize all\" \"Minimized;Maximized\" "
      "\"Minimize;Restore;Maximize;Close;Refresh;Info\" \"\" Hotkey=Ctrl+Alt+W",
      "Window list (Ctrl+Alt+W)", "Window list", "Close" },
    { "FourthGroupAlone", "\"\" \"\" \"\" \"R;R;M;Quit Brindelle\" \"\" Hotkey=win+f12", Title() + " (Win+F12)", Title(),
      "Quit Brindelle" },
    { "LongTitleCut", "\"" + LongTitle + "\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W", LongTitle.substr(0, 127), LongTitle,
      ExpectedTexts[CloseItemText] },
};

class TrayIconTexts : public TrayIconProgram, public testing::WithParamInterface<TrayTexts> {};

// The menu's first item, the default one, is the window's title; its second the popup menu's close
// caption. Closed without a choice, the menu leaves the window hidden and hands the foreground back.
TEST_P(TrayIconTexts, TheTipAndTheMenuFollowTheCommandLine)
{
    const TrayTexts& row = GetParam();
    ASSERT_TRUE(Start(row.parameters));
    EXPECT_TRUE(ShowsTip(icon, row.tip));
    ASSERT_TRUE(MakeForeground(front.window));
    HWND menu = nullptr;
    ASSERT_TRUE(OpenMenu(menu));
    std::vector<MenuItem> items;
    ASSERT_TRUE(ReadPopupMenu(menu, items)) << "the probe DLL did not answer";
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, static_cast<UINT>(TrayShowItem));
    EXPECT_EQ(items[0].text, row.showItem);
    EXPECT_TRUE(items[0].state & MFS_DEFAULT) << "the first item is not the default one";
    EXPECT_EQ(items[1].id, static_cast<UINT>(TrayEndItem));
    EXPECT_EQ(items[1].text, row.endItem);
    EXPECT_FALSE(items[1].state & MFS_DEFAULT);
    SendKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !VisiblePopupMenu(program.info.dwProcessId); })) << "Escape left the menu open";
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() != program.main; }))
        << "the hidden window stays in front";
    EXPECT_FALSE(IsWindowVisible(program.main));
    EXPECT_TRUE(IsRunning(program));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, TrayIconTexts, testing::ValuesIn(TextRows), RowName());

// ---- the end ----

static testing::AssertionResult CloseItem(TrayIconProgram& test, HWND& menu)
{
    testing::AssertionResult opened = test.OpenMenu(menu);
    return opened ? ChoosePopupItem(test.program, menu, 2) : opened;
}

static testing::AssertionResult PostedClose(TrayIconProgram& test, HWND&)
{
    if (!PostMessageA(test.program.main, WM_CLOSE, 0, 0))
        return testing::AssertionFailure() << "PostMessageA failed";
    return testing::AssertionSuccess();
}

struct TrayEndRow {
    const char* name;
    testing::AssertionResult (*end)(TrayIconProgram& test, HWND& menu);
};

static void PrintTo(const TrayEndRow& row, std::ostream* out) { *out << row.name; }

static const TrayEndRow EndRows[] = {
    { "TheMenusCloseItem", CloseItem },
    { "PostedCloseWhileHidden", PostedClose },
};

class TrayIconEnds : public TrayIcon, public testing::WithParamInterface<TrayEndRow> {};

// Exit code 0, the mutex given up, and no icon left in the taskbar.
TEST_P(TrayIconEnds, TheProgramEndsCleanlyAndItsIconGoes)
{
    ASSERT_TRUE(MakeForeground(front.window));
    HWND menu = nullptr;
    HWND main = program.main;
    ASSERT_TRUE(GetParam().end(*this, menu));
    EXPECT_TRUE(EndedCleanly(program));
    EXPECT_TRUE(WaitUntilNoTrayIcon(main));
}

INSTANTIATE_TEST_SUITE_P(Ways, TrayIconEnds, testing::ValuesIn(EndRows), RowName());

// A stranger shell32.dll planted beside the exe is never loaded, even by a copy that finds no
// SetDefaultDllDirectories (Windows 7 without KB2533623), whose library search is not restricted.
TEST(TrayIconLibrary, AShell32BesideTheExeIsNeverLoaded)
{
    ExeCopy exe;
    ASSERT_TRUE(MakeExeBesideStubs(exe, "brindelle-planted-shell32.exe", { "shell32" }));
    ASSERT_TRUE(ReplaceInExe(exe, "SetDefaultDllDirectories", "SetDefaultDllDirectoriez"));
    LaunchOptions options;
    options.exePath = exe.path;
    options.parameters = ResidentParameters("Ctrl+Alt+W");
    Program program;
    ASSERT_TRUE(Launch(program, options));
    ASSERT_TRUE(WaitUntilResident(program));
    RECT icon;
    EXPECT_TRUE(WaitForTrayIcon(program.main, icon));
    EXPECT_FALSE(StubResident(exe, program)) << "the stranger " << StubPath(exe, "shell32") << " is loaded in the program";
    EXPECT_FALSE(StubLoaded(exe, "shell32")) << "the stranger " << StubPath(exe, "shell32") << " was loaded (its marker exists)";
}

// ---- the normal mode ----

TEST(TrayIconNormalMode, NoIconAndNoShell32)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    RECT icon;
    EXPECT_FALSE(TrayIconAdded(program.main));
    EXPECT_FALSE(ShownInTaskbar(icon)) << "the exe's image is drawn in the taskbar";
    bool fromSystem = false;
    EXPECT_FALSE(LoadsShell32(program, fromSystem)) << "a normal start loaded shell32.dll";
}
