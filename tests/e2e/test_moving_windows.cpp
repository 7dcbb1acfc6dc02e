// Windows that change parent under the program, and a second start while its popup menu is open:
// neither can turn what the program does onto another window.
#include "e2e.h"

#include "../expected_texts.h"


// ---- a listed window that another program has made a child of one of its windows ----

enum ChildAction { SwitchByEnter, PopupItem, MinimizeAllClicked };

struct AdoptedCase {
    const char* name;
    ChildAction action;
    UINT command;   // the popup item, for PopupItem
    int show;       // the target's state before it is adopted, which must stay as it is
};

static const AdoptedCase AdoptedCases[] = {
    /* name           action              command          show before */
    { "Switch",       SwitchByEnter,      0,               SW_SHOWMINIMIZED },
    { "Minimize",     PopupItem,          MinimizeCommand, SW_SHOWNORMAL },
    { "Restore",      PopupItem,          RestoreCommand,  SW_SHOWMINIMIZED },
    { "Maximize",     PopupItem,          MaximizeCommand, SW_SHOWNORMAL },
    { "Close",        PopupItem,          CloseCommand,    SW_SHOWNORMAL },
    { "Information",  PopupItem,          InfoCommand,     SW_SHOWNORMAL },
    { "MinimizeAll",  MinimizeAllClicked, 0,               SW_SHOWNORMAL },
};

static void PrintTo(const AdoptedCase& row, std::ostream* out) { *out << row.name; }

class MadeAChild : public testing::TestWithParam<AdoptedCase> {};

TEST_P(MadeAChild, TheWindowIsLeftAlone)
{
    const AdoptedCase& row = GetParam();
    FixtureOptions options;
    options.title = "Fixture made a child after the refresh";
    options.show = row.show;
    Fixture target, adopter, cover;
    ASSERT_TRUE(OpenFixture(target, options));
    ASSERT_TRUE(OpenFixture(adopter, { "Fixture that adopts it" }));
    ASSERT_TRUE(OpenFixture(cover, { "Fixture above them" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    ASSERT_GT(IndexOf(ListItems(list), target.window), 0);
    ASSERT_TRUE(SelectWindow(program, target.window));
    ASSERT_NE(SetParent(target.window, adopter.window), nullptr) << "error " << GetLastError();
    ASSERT_EQ(GetAncestor(target.window, GA_PARENT), adopter.window);

    switch (row.action) {
    case SwitchByEnter:
        ASSERT_TRUE(PressKey(program.main, VK_RETURN));
        EXPECT_TRUE(EndedCleanly(program)) << "a window was selected: the program ends";
        break;
    case MinimizeAllClicked:
        ASSERT_TRUE(ClickControl(program, MinimizeAllId));
        EXPECT_TRUE(EndedCleanly(program));
        ASSERT_TRUE(FixtureCaughtUp(cover));
        EXPECT_TRUE(IsIconic(cover.window)) << "the other listed windows are minimized";
        break;
    case PopupItem:
        ASSERT_TRUE(ChooseFromPopupMenu(program, PopupPosition(row.command)));
        // The window commands rebuild the list after their pause; the information item is followed by a
        // refresh posted behind it, handled after it.
        if (row.command == InfoCommand)
            PostMessageA(program.main, WM_COMMAND, RefreshCommand, 0);
        EXPECT_TRUE(WaitForRebuiltList(list, target.window, nullptr)) << "a child is not listed";
        if (row.command == InfoCommand) {
            EXPECT_TRUE(IsWindowVisible(list)) << "the information page was shown: " << PageText(program);
            EXPECT_EQ(PageText(program), "");
        }
        EXPECT_TRUE(IsRunning(program));
        break;
    }
    ASSERT_FALSE(FixtureGone(target)) << "the window was closed";
    ASSERT_TRUE(FixtureCaughtUp(target));
    EXPECT_EQ(IsIconic(target.window) != FALSE, row.show == SW_SHOWMINIMIZED);
    EXPECT_FALSE(IsZoomed(target.window));
    EXPECT_EQ(target.closeRequests, 0);
    EXPECT_EQ(GetAncestor(target.window, GA_PARENT), adopter.window);
}

INSTANTIATE_TEST_SUITE_P(Actions, MadeAChild, testing::ValuesIn(AdoptedCases), RowName());

// ---- a second start while the popup menu is open ----

// The menu is opened for the target, below a cover; then a window opens on top and a second start has
// the first refresh its list. The item chosen acts on the target all the same, and the list is then
// current, the new window in it.
struct UnderMenuCase {
    const char* name;
    UINT command;
    int show;            // the target's state before
    bool iconic, zoomed; // its state after
};

static const UnderMenuCase UnderMenuCases[] = {
    /* name           command          show before       iconic zoomed */
    { "Minimize",     MinimizeCommand, SW_SHOWNORMAL,    true,  false },
    { "Restore",      RestoreCommand,  SW_SHOWMAXIMIZED, false, false },
    { "Maximize",     MaximizeCommand, SW_SHOWNORMAL,    false, true },
    { "Close",        CloseCommand,    SW_SHOWNORMAL,    false, false },
    { "Information",  InfoCommand,     SW_SHOWNORMAL,    false, false },
};

static void PrintTo(const UnderMenuCase& row, std::ostream* out) { *out << row.name; }

class SecondStartUnderTheMenu : public testing::TestWithParam<UnderMenuCase> {};

TEST_P(SecondStartUnderTheMenu, TheChosenItemActsOnTheWindowTheMenuWasOpenedFor)
{
    const UnderMenuCase& row = GetParam();
    FixtureOptions options;
    options.title = "Fixture the menu is opened for";
    options.show = row.show;
    Fixture target, cover, opened;
    ASSERT_TRUE(OpenFixture(target, options));
    ASSERT_TRUE(OpenFixture(cover, { "Fixture above the target" }));
    Program first;
    ASSERT_TRUE(LaunchReady(first));
    HWND list = Control(first, ListId);
    ASSERT_TRUE(SelectWindow(first, target.window));
    HWND menu = nullptr;
    ASSERT_TRUE(OpenPopupMenu(first, menu));

    ASSERT_TRUE(OpenFixture(opened, { "Fixture opened while the menu is open" }));
    Program second;
    ASSERT_TRUE(Launch(second));
    ASSERT_TRUE(WaitForExit(second, 0));
    // The second start posted its refresh before it ended. Two messages sent one after the other return
    // only once the first instance has taken what was posted before them, within the menu or not.
    for (int i = 0; i < 2; i++) {
        DWORD_PTR ignored;
        ASSERT_TRUE(SendMessageTimeoutA(first.main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored));
    }
    ASSERT_EQ(VisiblePopupMenu(first.info.dwProcessId), menu) << "the menu closed";
    ASSERT_TRUE(ChoosePopupItem(first, menu, PopupPosition(row.command)));

    std::string openedTitle = opened.options.title;
    if (row.command == InfoCommand) {
        EXPECT_TRUE(WaitUntil([&] { return PageText(first).compare(0, 7, "Name = ") == 0; })) << "no information page";
        std::string page = PageText(first);
        EXPECT_EQ(page.compare(0, options.title.size() + 9, "Name = " + options.title + "\r\n"), 0) << page;
        char handle[32];
        std::snprintf(handle, sizeof handle, "\r\nhWnd = 0x%lX\r\n", static_cast<unsigned long>(HandleOf(target.window)));
        EXPECT_NE(page.find(handle), std::string::npos) << page;
        EXPECT_TRUE(WaitUntil([&] { return IndexOf(ListItems(list), opened.window) >= 0; }))
            << "the list behind the page is not current: " << Labels(ListItems(list));
    } else {
        EXPECT_TRUE(WaitForRebuiltList(list, opened.window, &openedTitle));
        if (row.command == CloseCommand)
            EXPECT_TRUE(WaitUntil([&] { return FixtureGone(target); })) << "the target was not closed";
        else
            EXPECT_TRUE(WaitUntil([&] {
                return (IsIconic(target.window) != FALSE) == row.iconic && (IsZoomed(target.window) != FALSE) == row.zoomed;
            })) << "the target: minimized " << IsIconic(target.window) << ", maximized " << IsZoomed(target.window);
    }
    for (Fixture* other : { &cover, &opened }) {
        ASSERT_FALSE(FixtureGone(*other)) << other->options.title << " was closed";
        ASSERT_TRUE(FixtureCaughtUp(*other));
        EXPECT_EQ(other->closeRequests, 0) << other->options.title;
        EXPECT_FALSE(IsIconic(other->window) || IsZoomed(other->window)) << other->options.title;
    }
    EXPECT_TRUE(IsRunning(first));
}

INSTANTIATE_TEST_SUITE_P(Items, SecondStartUnderTheMenu, testing::ValuesIn(UnderMenuCases), RowName());
