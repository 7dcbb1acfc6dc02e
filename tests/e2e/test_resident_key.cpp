// The resident key on the real program: the window called up on the window used before, the key
// pressed again, held, and on a text page, the list left for another window, the popup menu's choice of
// a use that ended, switching on the key's release, the key's messages as another program posts them,
// and a second start.
#include "resident.h"

#include <cstdio>

class ResidentKey : public ResidentProgram {};

// ---- called up ----

TEST_F(ResidentKey, HiddenAtStartThenTheKeyShowsTheDesktopAsItIsNow)
{
    ASSERT_TRUE(MutexHeldElsewhere()) << "the resident program does not own the mutex";
    EXPECT_NE(GetForegroundWindow(), program.main) << "a hidden window took the foreground";
    EXPECT_EQ(FocusedWindow(program), nullptr) << "a hidden window took the focus";
    Fixture meanwhile;
    ASSERT_TRUE(OpenFixture(meanwhile, { "Fixture opened while it was hidden" }));
    ASSERT_TRUE(::CallUp(program, meanwhile));
    EXPECT_TRUE(Lists(program, meanwhile.window));
    EXPECT_TRUE(Lists(program, front.window));
    EXPECT_TRUE(IsWindowVisible(list) && !IsWindowVisible(Control(program, TextPageId)));
}

// A text page shown when the window hides is gone the next time, called up by the key or by a second start.
TEST_F(ResidentKey, ATextPageShownWhenItHidesIsGoneTheNextTime)
{
    HWND page = Control(program, TextPageId);
    for (bool byKey : { true, false }) {
        SCOPED_TRACE(byKey ? "called up by the key" : "brought back by a second start");
        ASSERT_TRUE(CallUp());
        ASSERT_TRUE(PressKey(program.main, VK_F1));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(page) && !IsWindowVisible(list); })) << "F1 showed no page";
        ASSERT_TRUE(Hide(ClickCancel));
        if (byKey) {
            ASSERT_TRUE(CallUp());
        } else {
            ASSERT_TRUE(MakeForeground(front.window));
            Program second;
            ASSERT_TRUE(Launch(second));
            EXPECT_TRUE(WaitForExit(second, 0));
            ASSERT_TRUE(WaitUntilCalledUp(program));
        }
        EXPECT_TRUE(IsWindowVisible(list) && !IsWindowVisible(page)) << "the text page came back";
        ASSERT_TRUE(Hide(PressEscape));
    }
}

// Ctrl, Alt and the key's releases reach the window the key has just brought forward: none of them
// opens its system menu or swallows what is typed next, and nothing of the last query is left.
TEST_F(ResidentKey, TypingRightAfterTheKeySearchesAfresh)
{
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(Search(L"zzz"));
    ASSERT_TRUE(PressEnter(program)) << "an empty list: Enter does nothing";
    ASSERT_TRUE(Hide(ClickCancel));

    ASSERT_TRUE(CallUp());
    SendKey('F');
    SendKey('R');
    SendKey('O');
    EXPECT_TRUE(WaitUntil([&] { return ListHeadingUtf16(list) == Heading(L"fro"); }))
        << "the heading reads " << Printable(ListHeadingUtf16(list));
    std::vector<ListItem> items = ListItems(list);
    EXPECT_TRUE(items.size() == 1 && items[0].data == HandleOf(front.window)) << "the list: " << Labels(items);
}

TEST_F(ResidentKey, EscapeFirstClearsTheQueryThenHides)
{
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(Search(L"zz"));
    ASSERT_TRUE(PressEscape(program));
    EXPECT_TRUE(WaitUntil([&] { return ListHeadingUtf16(list) == Heading(); })) << "the query stays";
    EXPECT_TRUE(IsWindowVisible(program.main)) << "the first Escape hid the window";
    EXPECT_TRUE(Lists(program, front.window));
    EXPECT_TRUE(Hide(PressEscape));
}

// The window in front when the key is pressed is the one the user is in: the list selects the one
// below it, the window used before, so that the key and Enter go back to it.
TEST_F(ResidentKey, TheKeySelectsTheWindowUsedBeforeTheOneInFront)
{
    Fixture before;
    ASSERT_TRUE(OpenFixture(before, { "Fixture used before" }));
    ASSERT_TRUE(BringForward(front));
    ASSERT_TRUE(CallUp());
    std::vector<ListItem> items = ListItems(list);
    ASSERT_GE(items.size(), 2u);
    ASSERT_EQ(IndexOf(items, front.window), 0) << Labels(items);
    ASSERT_EQ(IndexOf(items, before.window), 1) << Labels(items);
    EXPECT_EQ(1, ListSelectedIndex(list));
    ASSERT_TRUE(PressEnter(program));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == before.window; }))
        << "the foreground is [" << WindowText(GetForegroundWindow()) << "]";
}

// Pressed again while the list is shown, the key steps one row down, from the last row back to the first,
// and walks nothing: the walk whose icons are shown stays the same.
TEST_F(ResidentKey, TheKeyAgainStepsDownTheListAndWraps)
{
    Fixture more[2];
    for (Fixture& fixture : more)
        ASSERT_TRUE(OpenFixture(fixture, { "Fixture to step over" }));
    ASSERT_TRUE(BringForward(front));
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(WaitForIcons(program));
    uintptr_t walk = IconsShownWalk(program);
    int count = static_cast<int>(ListItems(list).size());
    ASSERT_GE(count, 3);
    bool wrapped = false;
    for (int step = 1; step <= 3 * count && !wrapped; step++) {
        wrapped = ListSelectedIndex(list) == count - 1;
        ASSERT_TRUE(PressKeyAgain()) << "step " << step;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(walk, IconsShownWalk(program)) << "the key walked the windows again";
}

// Held down, the key gives repeats, which Wine hands over as presses: eight of them move the selection
// once. The help command posted after them is handled once they have been.
TEST_F(ResidentKey, AHeldKeyStepsOnce)
{
    Fixture more[2];
    for (Fixture& fixture : more)
        ASSERT_TRUE(OpenFixture(fixture, { "Fixture to step over" }));
    ASSERT_TRUE(BringForward(front));
    ASSERT_TRUE(CallUp());
    int count = static_cast<int>(ListItems(list).size()), next = (ListSelectedIndex(list) + 1) % count;
    ASSERT_GE(count, 3);
    struct Release {
        ~Release() { SendKeyEvents({ 'W', VK_MENU, VK_CONTROL }, true); }
    } release;
    SendKeyEvents({ VK_CONTROL, VK_MENU, 'W' });
    ASSERT_TRUE(WaitUntil([&] { return ListSelectedIndex(list) == next; })) << "the press did not step";
    for (int repeat = 0; repeat < 8; repeat++)
        SendKeyEvents({ 'W' });
    ASSERT_TRUE(PostMessageA(program.main, WM_COMMAND, 7, 0)) << "F1's command";
    EXPECT_TRUE(WaitUntil([&] { return PageText(program).rfind("Brindelle ", 0) == 0; })) << "the help command was not handled";
    EXPECT_EQ(next, ListSelectedIndex(list)) << "the repeats stepped";
}

// On a text page the key brings the list back, with the selection as when it was called up. A press that
// reached the page as plain keys (see CallUp) gives it a character, which it leaves alone; the key is
// then pressed again.
TEST_F(ResidentKey, TheKeyOnATextPageBringsTheListBack)
{
    Fixture before;
    ASSERT_TRUE(OpenFixture(before, { "Fixture used before" }));
    ASSERT_TRUE(BringForward(front));
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(WatchMessages(keyWatch, program.main));
    ASSERT_TRUE(PressKey(program.main, VK_F1));
    HWND page = Control(program, TextPageId);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(page) && !IsWindowVisible(list); })) << "F1 showed no page";
    bool typed = true;
    for (int press = 1; press <= 3 && typed; press++) {
        uint32_t characters = 0, after = 0;
        ASSERT_TRUE(CharactersTaken(program.main, characters));
        ASSERT_TRUE(PressKey(program.main, 'W', Ctrl | Alt));
        WaitUntil([&] {
            typed = CharactersTaken(program.main, after) && after > characters;
            return typed || (IsWindowVisible(list) && !IsWindowVisible(page));
        });
        if (typed)
            std::printf("[ key      ] press %d of the combination reached the page as plain keys\n", press);
    }
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(list) && !IsWindowVisible(page) && ListSelectedIndex(list) == 1; }))
        << "list " << IsWindowVisible(list) << ", page " << IsWindowVisible(page) << ", selected " << ListSelectedIndex(list)
        << " of " << Labels(ListItems(list));
    EXPECT_EQ(ListId, FocusedControlId(program));
}

// Another window taking the foreground dismisses the list as Escape does; the program's own popup menu
// does not.
TEST_F(ResidentKey, LeftForAnotherWindowItHides)
{
    ASSERT_TRUE(CallUp());
    HWND menu = nullptr;
    ASSERT_TRUE(OpenPopupMenu(program, menu));
    EXPECT_TRUE(IsWindowVisible(program.main)) << "its own popup menu hid it";
    SendKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !VisiblePopupMenu(program.info.dwProcessId); }));
    EXPECT_TRUE(IsWindowVisible(program.main));
    Fixture other;
    ASSERT_TRUE(OpenFixture(other, { "Fixture that takes the foreground" }));
    ASSERT_TRUE(MakeForeground(other.window));
    EXPECT_TRUE(WaitUntilHidden(program));
    ASSERT_TRUE(CallUp()) << "the key after it";
}

// A cancel held under the popup menu ends the use: the item chosen is then left undone, and the hidden
// window takes neither the focus nor the foreground.
TEST_F(ResidentKey, TheMenusChoiceIsLeftUndoneWhenTheUseEndedUnderIt)
{
    ASSERT_TRUE(CallUp());
    HWND menu = nullptr;
    ASSERT_TRUE(OpenPopupMenu(program, menu));
    ASSERT_TRUE(PostMessageA(program.main, WM_COMMAND, MAKEWPARAM(CancelId, BN_CLICKED),
                             reinterpret_cast<LPARAM>(Control(program, CancelId))));
    ASSERT_TRUE(ChoosePopupItem(program, menu, PopupPosition(InfoCommand)));
    EXPECT_TRUE(WaitUntilHidden(program));
    ASSERT_TRUE(PostMessageA(program.main, WM_COMMAND, 7, 0)) << "F1's command, as a fence";
    EXPECT_TRUE(WaitUntil([&] { return PageText(program).rfind("Brindelle ", 0) == 0; }))
        << "the page holds " << PageText(program).substr(0, 40) << ": the information page was shown";
    EXPECT_FALSE(IsWindowVisible(program.main));
    EXPECT_NE(GetForegroundWindow(), program.main) << "the hidden window took the foreground";
    EXPECT_EQ(FocusedWindow(program), nullptr) << "the hidden window took the focus";
}

// ---- switching on the key's release ----

// Started with Switch=OnRelease beside three other programs' windows: the one in front, the one used
// before it, and one more below.
class SwitchOnRelease : public testing::Test {
protected:
    Fixture third, before, front;
    Program program;
    HWND list = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(OpenFixture(third, { "Fixture below" }));
        ASSERT_TRUE(OpenFixture(before, { "Fixture used before" }));
        ASSERT_TRUE(OpenFixture(front, { "Fixture in front" }));
        ASSERT_TRUE(Launch(program, ResidentParameters("Ctrl+Alt+W") + " Switch=OnRelease"));
        ASSERT_TRUE(WaitUntilResident(program));
        list = Control(program, ListId);
        ASSERT_TRUE(BringForward(front));
    }
    void TearDown() override { LetGo(); }
    // Ctrl and Alt pressed and held, W pressed and let go: the list called up.
    testing::AssertionResult HoldAndCallUp()
    {
        SendKeyEvents({ VK_CONTROL, VK_MENU, 'W' });
        SendKeyEvents({ 'W' }, true);
        testing::AssertionResult calledUp = WaitUntilCalledUp(program, front.window);
        HoldAgain("the window was activated");
        return calledUp;
    }
    // Wine marks the modifiers given by another program up, with no message, once the program's thread
    // takes a change of focus or a mouse button; seen up, they are pressed again, as a keyboard still
    // holds them.
    void HoldAgain(const char* after)
    {
        if (!WaitUntil([] { return GetAsyncKeyState(VK_CONTROL) >= 0 && GetAsyncKeyState(VK_MENU) >= 0; }, 3000))
            std::printf("[ keys     ] the modifiers held were not marked up as %s\n", after);
        SendKeyEvents({ VK_CONTROL, VK_MENU });
    }
    void Press(WORD key)
    {
        SendKeyEvents({ key });
        SendKeyEvents({ key }, true);
    }
    void LetGo() { SendKeyEvents({ VK_MENU, VK_CONTROL }, true); }
    // F1 pressed, then its page seen: every key pressed before it has been handled.
    testing::AssertionResult KeysHandled()
    {
        SendKey(VK_F1);
        if (WaitUntil([&] { return PageText(program).rfind("Brindelle ", 0) == 0; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "F1 showed no help page";
    }
    testing::AssertionResult InFront(HWND window)
    {
        if (WaitUntil([&] { return GetForegroundWindow() == window && !IsWindowVisible(program.main); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the foreground is [" << WindowText(GetForegroundWindow()) << "], the list "
                                           << (IsWindowVisible(program.main) ? "shown" : "hidden");
    }
};

// Held down, the modifiers keep the list; each press of W steps; letting go switches to the window
// selected, the list hidden. Under Wine the modifiers can be marked up again after HoldAgain, as the
// program's thread takes its focus late: W then reaches the list as a plain key and types, which turns
// the release off. The list is then hidden, the windows put back in their order, and the use made again.
TEST_F(SwitchOnRelease, HeldModifiersStepAndLettingGoSwitches)
{
    bool typed = true;
    for (int attempt = 1; attempt <= 3 && typed; attempt++) {
        ASSERT_TRUE(HoldAndCallUp());
        ASSERT_EQ(1, ListSelectedIndex(list));
        Press('W');
        ASSERT_TRUE(WaitUntil([&] {
            typed = ListHeadingUtf16(list) != Heading();
            return typed || ListSelectedIndex(list) == 2;
        })) << "selected: " << ListSelectedIndex(list);
        if (!typed)
            break;
        std::printf("[ keys     ] attempt %d: W reached the list as a plain key\n", attempt);
        LetGo();
        ASSERT_TRUE(PressEscape(program));
        ASSERT_TRUE(WaitUntil([&] { return ListHeadingUtf16(list) == Heading(); })) << "Escape left the query";
        ASSERT_TRUE(EscapeHides(program, front));
        for (Fixture* fixture : { &third, &before, &front })
            ASSERT_TRUE(BringForward(*fixture));
    }
    ASSERT_FALSE(typed) << "W reached the list as a plain key at every attempt";
    ASSERT_EQ(ListItems(list)[2].data, HandleOf(third.window));
    EXPECT_TRUE(IsWindowVisible(program.main)) << "the list went before the modifiers were let go";
    LetGo();
    EXPECT_TRUE(InFront(third.window));
}

// A tap, the modifiers let go with the key, switches to the window used before without the list: two
// taps go back and forth between two windows.
TEST_F(SwitchOnRelease, ATapGoesBackToTheWindowUsedBefore)
{
    SendKey('W', Ctrl | Alt);
    EXPECT_TRUE(InFront(before.window));
    SendKey('W', Ctrl | Alt);
    EXPECT_TRUE(InFront(front.window));
}

// Enter switches with the modifiers still held.
TEST_F(SwitchOnRelease, EnterSwitchesWhileTheModifiersAreHeld)
{
    ASSERT_TRUE(HoldAndCallUp());
    Press(VK_RETURN);
    EXPECT_TRUE(InFront(before.window));
}

struct ReleaseOff {
    const char* name;
    WORD key;   // 0: a click on the list
};

static void PrintTo(const ReleaseOff& row, std::ostream* out) { *out << row.name; }

static const ReleaseOff ReleaseOffRows[] = {
    /* name       key */
    { "Arrow",    VK_DOWN },
    { "Escape",   VK_ESCAPE },
    { "Letter",   'Q' },
    { "Click",    0 },
};

class SwitchOnReleaseOff : public SwitchOnRelease, public testing::WithParamInterface<ReleaseOff> {};

// What the user does while the modifiers are held turns the release off: letting go then leaves the list
// shown, as without the option.
TEST_P(SwitchOnReleaseOff, LettingGoThenLeavesTheList)
{
    ASSERT_TRUE(HoldAndCallUp());
    if (GetParam().key) {
        Press(GetParam().key);
    } else {
        // On the selected item, which stays selected, so that letting go would have a window to switch to.
        ShownIcon icon;
        ASSERT_TRUE(ReadItemIcon(list, ListSelectedIndex(list), icon));
        ASSERT_TRUE(Click({ (icon.rect.left + icon.rect.right) / 2, (icon.rect.top + icon.rect.bottom) / 2 }));
        HoldAgain("the list was clicked");
    }
    LetGo();
    ASSERT_TRUE(KeysHandled());
    EXPECT_TRUE(IsWindowVisible(program.main)) << "letting go switched";
    EXPECT_EQ(GetForegroundWindow(), program.main);
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchOnReleaseOff, testing::ValuesIn(ReleaseOffRows), RowName());

// ---- the key's messages as another program posts them ----

// WM_HOTKEY can be posted by any program. Neither another id nor another combination in its key data
// calls the window up: the help command posted after them, handled once they have been, shows its page
// on the window still hidden, and nothing was walked.
TEST_F(ResidentKey, KeyMessagesOfAnotherIdOrCombinationAreNotTheKey)
{
    const struct {
        WPARAM id;
        LPARAM keys;
    } posted[] = {
        /* id                       keys */
        { 1,                        MAKELPARAM(MOD_CONTROL | MOD_ALT, 'Q') },
        { 1,                        MAKELPARAM(MOD_CONTROL, 'W') },
        { 1,                        0 },
        { 999,                      MAKELPARAM(MOD_CONTROL | MOD_ALT, 'W') },
        { static_cast<WPARAM>(-1),  MAKELPARAM(MOD_CONTROL | MOD_ALT, 'W') },
    };
    for (const auto& message : posted)
        ASSERT_TRUE(PostMessageA(program.main, WM_HOTKEY, message.id, message.keys));
    ASSERT_TRUE(PostMessageA(program.main, WM_COMMAND, 7, 0)) << "F1's command";
    EXPECT_TRUE(WaitUntil([&] { return PageText(program).rfind("Brindelle ", 0) == 0; })) << "the help command was not handled";
    EXPECT_FALSE(IsWindowVisible(program.main)) << "a posted message of another id or combination called it up";
    EXPECT_EQ(0u, IconsShownWalk(program)) << "the windows were walked";
    ASSERT_TRUE(CallUp()) << "the key itself still works";
}

// Ten thousand of the key's own messages, waiting together while the program's thread is held: taken
// as one press, one walk, the selection where one press leaves it. Each press taken while the list is
// shown would step it; the count is kept off a multiple of the list's length, so that so many steps
// could not land where one press does. The icons' timer comes after every posted message: once they are
// shown, the flood has been taken.
TEST_F(ResidentKey, AFloodOfTheKeysOwnMessagesIsOnePress)
{
    Fixture more;
    ASSERT_TRUE(OpenFixture(more, { "Fixture to step to" }));
    ASSERT_TRUE(BringForward(front));
    ASSERT_TRUE(CallUp());
    int count = static_cast<int>(ListItems(list).size()), messages = 10000;
    if ((messages - 1) % count == 0)
        messages++;
    ASSERT_TRUE(EscapeHides(program, front));
    ASSERT_TRUE(BringForward(front));
    ASSERT_NE(SuspendThread(program.info.hThread), static_cast<DWORD>(-1));
    for (int i = 0; i < messages; i++)
        PostMessageA(program.main, WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'W'));
    DWORD flooded = GetTickCount();
    ASSERT_NE(ResumeThread(program.info.hThread), static_cast<DWORD>(-1));
    ASSERT_TRUE(WaitUntilCalledUp(program, front.window));
    std::printf("[ flood    ] called up %lu ms after %d messages\n", GetTickCount() - flooded, messages);
    ASSERT_TRUE(WaitForIcons(program)) << "walk after walk";
    EXPECT_EQ(2u, IconsShownWalk(program)) << "the flood walked the windows more than once";
    EXPECT_EQ(count > 1 && ListItems(list)[0].data == HandleOf(front.window) ? 1 : 0, ListSelectedIndex(list))
        << "the flood stepped the list";
    EXPECT_TRUE(EscapeHides(program, front));
}

// ---- a second start ----

struct SecondStartRow {
    const char* name;
    bool hidden;
};

static void PrintTo(const SecondStartRow& row, std::ostream* out) { *out << row.name; }

class ResidentSecondStart : public ResidentProgram, public testing::WithParamInterface<SecondStartRow> {};

TEST_P(ResidentSecondStart, BringsItBackRefreshedWithItsSearchCleared)
{
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(Search(L"fixture"));
    if (GetParam().hidden) {
        ASSERT_TRUE(Hide(ClickCancel));
    }
    Fixture opened;
    ASSERT_TRUE(OpenFixture(opened, { "Fixture opened before the second start" }));
    for (const char* parameters : { "", "Other" }) {
        SCOPED_TRACE(std::string("second start with [") + parameters + "]");
        if (GetParam().hidden) {
            if (IsWindowVisible(program.main)) {
                ASSERT_TRUE(Hide(ClickCancel));
            }
            ASSERT_TRUE(MakeForeground(opened.window));
        }
        Program second;
        ASSERT_TRUE(Launch(second, parameters));
        EXPECT_TRUE(WaitForExit(second, 0));
        EXPECT_TRUE(WaitUntilCalledUp(program));
        EXPECT_TRUE(WaitUntil([&] { return Lists(program, opened.window); }));
        EXPECT_EQ(ListHeadingUtf16(list), Heading());
    }
    EXPECT_EQ(TopLevelWindows(program.info.dwProcessId, MainWindowClass).size(), 1u);
}

static const SecondStartRow SecondStartRows[] = {
    { "WhileHidden", true },
    { "WhileShown",  false },
};

INSTANTIATE_TEST_SUITE_P(States, ResidentSecondStart, testing::ValuesIn(SecondStartRows), RowName());

