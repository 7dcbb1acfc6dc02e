// The walk that fills the list: filter, self-exclusion, labels, duplicates and the program-manager note.
#include "tests/desktop_test.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

constexpr uint32_t Visible = 0x10000000, Minimized = 0x20000000, Maximized = 0x01000000, Popup = 0x80000000;
constexpr uint32_t ToolWindow = 0x80;
const std::string OwnTitle = ExpectedTexts[TitleText];   // the default title, which the list leaves out

class WindowListTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        OpenMainWindow();
    }
};

struct LabelCase {
    const char* what;
    std::string title;
    uint32_t style, exStyle;
    bool listed;
    std::string label;
};

TEST_F(WindowListTest, EachWindowIsFilteredAndLabelledByItsTitleAndState)
{
    const LabelCase cases[] = {
        { "plain visible window",        "Editor",                 Visible,             0,          true,  "Editor" },
        { "invisible window",            "Hidden",                 0,                   0,          false, "" },
        { "visible tool window",         "Palette",                Visible,             ToolWindow, false, "" },
        { "minimized, trimmed",          "  word  ",               Visible | Minimized, 0,          true,  MinimizedLabel("word") },
        { "maximized, trimmed",          "  word  ",               Visible | Maximized, 0,          true,  MaximizedLabel("word") },
        { "both state bits",             "word",                   Visible | Minimized | Maximized, 0, true, MaximizedLabel("word") },
        { "neither state bit",           "  word  ",               Visible,             0,          true,  "word" },
        { "own title",                   OwnTitle,                 Visible,             0,          false, "" },
        { "own title in other case",     "liste de fen\xEAtre active", Visible,         0,          true,  "liste de fen\xEAtre active" },
        { "own title and a space",       OwnTitle + " ",           Visible,             0,          true,  OwnTitle },
        { "empty title",                 "",                       Visible,             0,          false, "" },
        { "spaces only",                 "   ",                    Visible,             0,          true,  "" },
        { "spaces only, maximized",      "   ",                    Visible | Maximized, 0,          true,  MaximizedLabel("") },
        { "tabs are not trimmed",        "\tword\t",               Visible,             0,          true,  "\tword\t" },
        { "line feed kept",              "first\nsecond",          Visible,             0,          true,  "first\nsecond" },
        { "bytes above 0x7F kept",       "\xFF\x80\xE9",           Visible,             0,          true,  "\xFF\x80\xE9" },
        { "300 characters cut at 255",   std::string(300, 'x'),    Visible,             0,          true,  std::string(255, 'x') },
    };
    for (const auto& c : cases) {
        ResetDesktop();
        OpenMainWindow();
        AddWindow(c.title, c.style, c.exStyle);
        RefreshWindowList();
        std::vector<std::string> expected;
        if (c.listed)
            expected.push_back(c.label);
        EXPECT_EQ(expected, ListTexts()) << c.what;
    }
}

TEST_F(WindowListTest, ItemsFollowTheZOrderWithTheirHandlesAndTheFirstIsSelected)
{
    AddWindow("top");
    AddWindow("skipped", 0);
    AddWindow("middle");
    AddWindow("bottom");
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "top", "middle", "bottom" }), ListTexts());
    ASSERT_EQ(3u, Desktop.items.size());
    EXPECT_EQ(0x100u, Desktop.items[0].data);
    EXPECT_EQ(0x102u, Desktop.items[1].data);
    EXPECT_EQ(0x103u, Desktop.items[2].data);
    EXPECT_EQ(0, Desktop.selected);
}

TEST_F(WindowListTest, NothingPassingLeavesAnEmptyListWithNothingSelected)
{
    AddWindow("hidden", 0);
    AddWindow("tool", Visible, ToolWindow);
    Desktop.selected = 0;
    RefreshWindowList();
    EXPECT_TRUE(Desktop.items.empty());
    EXPECT_EQ(-1, Desktop.selected);
    EXPECT_EQ(0u, SelectedWindowHandle());
}

TEST_F(WindowListTest, ARefreshSelectsTheFirstItemAgain)
{
    for (int i = 0; i < 8; i++)
        AddWindow("w" + std::to_string(i));
    RefreshWindowList();
    Desktop.selected = 5;
    RefreshWindowList();
    EXPECT_EQ(0, Desktop.selected);
}

TEST_F(WindowListTest, TheLastProgramManagerMetIsNotedEvenWhenNotListed)
{
    AddWindow("Program Manager", 0);
    AddWindow("editor");
    AddWindow("PROGRAM MANAGER", Visible, ToolWindow);
    RefreshWindowList();
    EXPECT_EQ(0x102u, AppState.programManagerWindow);
    EXPECT_EQ((std::vector<std::string>{ "editor" }), ListTexts());

    // A refresh that meets none keeps the note.
    Desktop.windows.clear();
    RefreshWindowList();
    EXPECT_EQ(0x102u, AppState.programManagerWindow);
}

TEST_F(WindowListTest, NearProgramManagerTitlesAreNotNoted)
{
    AddWindow("program manager ");
    AddWindow("program  manager");
    AddWindow("program_manager");
    RefreshWindowList();
    EXPECT_EQ(0u, AppState.programManagerWindow);
}

TEST_F(WindowListTest, AWindowMetTwiceKeepsItsFirstEntry)
{
    AddWindow("first title");
    AddWindow("second");
    // While the walk reads the second window, the first drops below it and changes its title.
    Desktop.onTitleRead = [](WindowHandle window) {
        if (window != 0x101 || Desktop.windows.front().handle != 0x100)
            return;
        FakeWindow moved = Desktop.windows.front();
        moved.title = "new title";
        Desktop.windows.erase(Desktop.windows.begin());
        Desktop.windows.push_back(moved);
    };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "first title", "second" }), ListTexts());
}

TEST_F(WindowListTest, AWindowDestroyedDuringTheWalkEndsItThere)
{
    AddWindow("kept");
    AddWindow("destroyed");
    AddWindow("never reached");
    Desktop.onTitleRead = [](WindowHandle window) {
        if (window == 0x101)
            DestroyWindow(window);
    };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "kept" }), ListTexts());
}

TEST_F(WindowListTest, ShownAndHiddenMasksTestAnyOfTheirBits)
{
    AddWindow("visible", Visible);
    AddWindow("popup", Popup);
    AddWindow("both", Visible | Popup);
    AddWindow("neither", 0);
    StyleFilter = { Visible | Popup, 0, 0, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "visible", "popup", "both" }), ListTexts());

    StyleFilter = { 0, Visible | Popup, 0, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "neither" }), ListTexts());

    Desktop.windows.clear();
    AddWindow("plain", Visible, 0);
    AddWindow("topmost", Visible, 0x8);
    AddWindow("tool", Visible, ToolWindow);
    StyleFilter = { 0, 0, 0x8 | ToolWindow, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "topmost", "tool" }), ListTexts());
}

TEST_F(WindowListTest, AllMasksZeroListEveryTitledWindowButTheOwn)
{
    AddWindow("hidden", 0);
    AddWindow("tool", 0, ToolWindow);
    AddWindow("");
    AddWindow(OwnTitle, 0);
    StyleFilter = { 0, 0, 0, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "hidden", "tool" }), ListTexts());
}

TEST_F(WindowListTest, TheSelfTestUsesTheTitleFromTheCommandLine)
{
    UiTexts.windowTitle = "Switcher";
    AddWindow(OwnTitle);
    AddWindow("Switcher");
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ OwnTitle }), ListTexts());
}

TEST_F(WindowListTest, ManyWindowsAreListedOnceEach)
{
    for (int i = 0; i < 2000; i++)
        AddWindow("window " + std::to_string(i));
    RefreshWindowList();
    ASSERT_EQ(2000u, Desktop.items.size());
    EXPECT_EQ("window 1999", Desktop.items.back().text);
}

}  // namespace
