// The resident mode on the real program: the key's parameter in its forms and its two error boxes, the
// window hidden at start and called up by the key, the ends of a use that hide it and the ones that end
// it, a second start, and what it costs while it waits.
#include "e2e.h"

#include "../expected_texts.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

static testing::AssertionResult ClickSwitch(Program& program) { return ClickControl(program, SwitchId); }
static testing::AssertionResult ClickCancel(Program& program) { return ClickControl(program, CancelId); }
static testing::AssertionResult ClickMinimizeAll(Program& program) { return ClickControl(program, MinimizeAllId); }
static testing::AssertionResult PressEnter(Program& program) { return PressKey(program.main, VK_RETURN); }
static testing::AssertionResult PressEscape(Program& program) { return PressKey(program.main, VK_ESCAPE); }

// The key pressed as a user presses it, while another program's window is in front; the program's
// window then shows, active, its list focused. Under Wine the keyboard's state is now and then taken
// again from the X server, where no key is held, between the synthetic presses: the combination then
// reaches the front window as plain keys, and the program never hears of it. Such a press is made
// again; a press that reached neither is the program's fault.
static testing::AssertionResult CallUp(const Program& program, Fixture& front, WORD key = 'W', int modifiers = Ctrl | Alt)
{
    const int presses = 3;
    for (int press = 1; press <= presses; press++) {
        testing::AssertionResult foreground = MakeForeground(front.window);
        if (!foreground)
            return foreground;
        int plain = front.keyDowns[key];
        SendKey(key, modifiers);
        bool reachedFront = false;
        WaitUntil([&] {
            reachedFront = front.keyDowns[key] != plain;
            return reachedFront || GetForegroundWindow() == program.main;
        });
        if (!reachedFront)
            return WaitUntilCalledUp(program, front.window);
        std::printf("[ key      ] press %d of the combination reached the front window as plain keys\n", press);
    }
    return testing::AssertionFailure() << presses << " presses of the combination reached the front window";
}

// Escape pressed with the program made the foreground window first, then its window seen hidden. On a
// loaded machine the window in front before the key may still be taking the foreground or the keyboard
// back, and the Escape reaches it instead: such a press is made again. A press that reached neither,
// the program still shown, is the program's fault.
static testing::AssertionResult EscapeHides(const Program& program, Fixture& front)
{
    const int presses = 3;
    for (int press = 1; press <= presses; press++) {
        int before = front.keyDowns[VK_ESCAPE];
        testing::AssertionResult pressed = PressKey(program.main, VK_ESCAPE);
        if (!pressed)
            return pressed;
        bool reachedFront = false;
        WaitUntil([&] {
            reachedFront = front.keyDowns[VK_ESCAPE] != before;
            return reachedFront || !IsWindowVisible(program.main);
        });
        if (!IsWindowVisible(program.main))
            return WaitUntilHidden(program);
        if (!reachedFront)
            return testing::AssertionFailure() << "Escape left the program shown, [" << WindowText(GetForegroundWindow())
                                               << "] in front";
        std::printf("[ key      ] press %d of Escape reached the front window\n", press);
    }
    return testing::AssertionFailure() << presses << " presses of Escape reached the front window";
}

static std::string BoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

static std::wstring Heading(const std::wstring& query = L"")
{
    return L"Nom de la fen\u00EAtre" + (query.empty() ? L"" : L" : " + query);
}

// The window on top of the Z order and the foreground window: under Wine a window made the foreground
// window by another thread is not always raised.
static testing::AssertionResult BringForward(HWND window)
{
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return MakeForeground(window);
}

static bool Lists(const Program& program, HWND window) { return IndexOf(ListItems(Control(program, ListId)), window) >= 0; }

// A program started resident on Ctrl+Alt+W, and another program's window in front of it.
class ResidentProgram : public testing::Test {
protected:
    Fixture front;
    Program program;
    HWND list = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(OpenFixture(front, { "Fixture in front" }));
        ASSERT_TRUE(LaunchResident(program, "Ctrl+Alt+W"));
        list = Control(program, ListId);
    }
    testing::AssertionResult CallUp() { return ::CallUp(program, front); }
    // The key pressed with the window shown and in front, then the next item seen selected, after the
    // last the first, and the key's release taken: a press before it would be a repeat. A press that
    // reached the list as plain keys (see CallUp) types a W, which Escape takes back, the list then
    // selecting its first item, before the key is pressed again.
    MessageWatch keyWatch;
    testing::AssertionResult PressKeyAgain()
    {
        if (!keyWatch.hook && !WatchMessages(keyWatch, program.main))
            return testing::AssertionFailure() << "the message count hook cannot be set";
        for (int press = 1; press <= 3; press++) {
            int count = static_cast<int>(ListItems(list).size()), next = (ListSelectedIndex(list) + 1) % count;
            uint32_t releases = 0, released = 0;
            KeyUpsTaken(program.main, 'W', releases);
            testing::AssertionResult pressed = PressKey(program.main, 'W', Ctrl | Alt);
            if (!pressed)
                return pressed;
            bool typed = false;
            if (WaitUntil([&] {
                    typed = ListHeadingUtf16(list) != Heading();
                    return typed || ListSelectedIndex(list) == next;
                }) && !typed) {
                if (WaitUntil([&] { return KeyUpsTaken(program.main, 'W', released) && released > releases; }))
                    return testing::AssertionSuccess();
                return testing::AssertionFailure() << "the key's release never reached the window in front";
            }
            if (!typed)
                return testing::AssertionFailure() << "item " << ListSelectedIndex(list) << " is selected, not " << next;
            std::printf("[ key      ] press %d of the combination reached the list as plain keys\n", press);
            PressKey(program.main, VK_ESCAPE);
            WaitUntil([&] { return ListHeadingUtf16(list) == Heading(); });
        }
        return testing::AssertionFailure() << "3 presses of the combination reached the list as plain keys";
    }
    // Typed into the list, then seen in its heading.
    testing::AssertionResult Search(const std::wstring& query)
    {
        testing::AssertionResult typed = TypeText(program.main, query);
        if (typed && !WaitUntil([&] { return ListHeadingUtf16(list) == Heading(query); }))
            return testing::AssertionFailure() << "the heading reads " << Printable(ListHeadingUtf16(list));
        return typed;
    }
    testing::AssertionResult Hide(testing::AssertionResult (*act)(Program&))
    {
        testing::AssertionResult acted = act(program);
        return acted ? WaitUntilHidden(program) : acted;
    }
};

class Resident : public ResidentProgram {};

// ---- the parameter's forms ----

struct HotkeyForm {
    const char* name;
    const char* combination;   // after Hotkey=
    WORD key;
    int modifiers;
};

static void PrintTo(const HotkeyForm& row, std::ostream* out) { *out << row.name; }

static const HotkeyForm FormRows[] = {
    /* name                 combination          key     modifiers */
    { "CtrlAltLetter",      "Ctrl+Alt+W",        'W',    Ctrl | Alt },
    { "CtrlAlone",          "Ctrl+K",            'K',    Ctrl },
    { "AltAlone",           "Alt+K",             'K',    Alt },
    { "ShiftWithAnFKey",    "Shift+F7",          VK_F7,  Shift },
    { "WinAlone",           "Win+K",             'K',    Win },
    { "AllFourLowerCase",   "win+shift+alt+ctrl+m", 'M', Ctrl | Alt | Shift | Win },
    { "OtherOrderAndCase",  "ALT+w+cTrL",        'W',    Ctrl | Alt },
    { "Digit",              "Ctrl+Shift+5",      '5',    Ctrl | Shift },
    // Wine's layout is the United States one, where Ctrl+Alt types nothing.
    { "CtrlAltQ",           "Ctrl+Alt+Q",        'Q',    Ctrl | Alt },
    { "TheUserReadmesExample", "Ctrl+Shift+F12", VK_F12, Ctrl | Shift },
    { "Space",              "Ctrl+Space",        VK_SPACE, Ctrl },
    { "FKeyWithWin",        "win+f12",           VK_F12, Win },
    { "FKeyAlone",          "F9",                VK_F9,  NoModifier },
    { "LastFKeyAlone",      "f24",               VK_F24, NoModifier },
};

class HotkeyForms : public testing::TestWithParam<HotkeyForm> {};

TEST_P(HotkeyForms, StartsHiddenAndTheCombinationCallsItUp)
{
    const HotkeyForm& row = GetParam();
    Fixture front;
    ASSERT_TRUE(OpenFixture(front, { "Fixture in front" }));
    Program program;
    ASSERT_TRUE(LaunchResident(program, row.combination));
    ASSERT_TRUE(CallUp(program, front, row.key, row.modifiers)) << "Hotkey=" << row.combination;
    ASSERT_TRUE(PressEscape(program));
    ASSERT_TRUE(WaitUntilHidden(program));
    ASSERT_TRUE(CallUp(program, front, row.key, row.modifiers)) << "called up a second time";
}

INSTANTIATE_TEST_SUITE_P(Forms, HotkeyForms, testing::ValuesIn(FormRows), RowName());

struct InvalidHotkey {
    const char* name;
    std::string parameters;   // after five empty groups
    std::string box;
};

static void PrintTo(const InvalidHotkey& row, std::ostream* out) { *out << row.name; }

static const InvalidHotkey InvalidRows[] = {
    /* name                 parameters                           box */
    { "NothingAfterTheSign", "Hotkey=",                          InvalidHotkeyBoxText("Hotkey=") },
    { "NoKey",              "Hotkey=Ctrl+Alt",                   InvalidHotkeyBoxText("Hotkey=Ctrl+Alt") },
    { "TwoKeys",            "Hotkey=Ctrl+Alt+Q+W",               InvalidHotkeyBoxText("Hotkey=Ctrl+Alt+Q+W") },
    { "LetterAlone",        "hotkey=W",                          InvalidHotkeyBoxText("hotkey=W") },
    { "DigitAlone",         "Hotkey=7",                          InvalidHotkeyBoxText("Hotkey=7") },
    { "SpaceAlone",         "HOTKEY=Space",                      InvalidHotkeyBoxText("HOTKEY=Space") },
    { "UnknownKey",         "Hotkey=Ctrl+Alt+Enter",             InvalidHotkeyBoxText("Hotkey=Ctrl+Alt+Enter") },
    { "BeyondF24",          "Hotkey=F25",                        InvalidHotkeyBoxText("Hotkey=F25") },
    { "UnknownModifier",    "Hotkey=Control+W",                  InvalidHotkeyBoxText("Hotkey=Control+W") },
    { "EmptyPart",          "Hotkey=Ctrl++W",                    InvalidHotkeyBoxText("Hotkey=Ctrl++W") },
    { "ModifierTwice",      "Hotkey=Ctrl+Ctrl+W",                InvalidHotkeyBoxText("Hotkey=Ctrl+Ctrl+W") },
    // Of two, the last counts.
    { "TheLastOfTwo",       "Hotkey=Ctrl+Alt+W Hotkey=W",        InvalidHotkeyBoxText("Hotkey=W") },
    { "UnknownSwitch",      "Hotkey=Ctrl+Alt+W Switch=OnPress",  InvalidSwitchBoxText("Switch=OnPress") },
    { "UnknownSwitchAlone", "switch=",                           InvalidSwitchBoxText("switch=") },
    // A long parameter is quoted up to 40 characters and an ellipsis ("\x85" in Windows-1252).
    { "TenThousandCharacters", "Hotkey=" + std::string(9993, 'W'),
      InvalidHotkeyBoxText("Hotkey=" + std::string(33, 'W') + "\x85") },
    { "TenThousandPlusSigns", "Hotkey=" + std::string(10000, '+'),
      InvalidHotkeyBoxText("Hotkey=" + std::string(33, '+') + "\x85") },
    { "FortyCharactersWhole", "Hotkey=Ctrl+Alt+Shift+Win+Space+F24+" + std::string(4, 'x'),
      InvalidHotkeyBoxText("Hotkey=Ctrl+Alt+Shift+Win+Space+F24+xxxx") },
    { "ASwitchOfTenThousand", "Switch=" + std::string(9993, 'W'),
      InvalidSwitchBoxText("Switch=" + std::string(33, 'W') + "\x85") },
    // Combinations that type a character, named as the layout in use (Wine's United States one) types it.
    { "ShiftWithALetter",   "Hotkey=Shift+K",                    TakesCharacterBoxText("Shift+K", "K", false) },
    { "ShiftWithADigit",    "Hotkey=shift+5",                    TakesCharacterBoxText("Shift+5", "%", false) },
    { "ShiftWithSpace",     "Hotkey=Space+Shift",                TakesCharacterBoxText("Shift+Space", " ", false) },
};

class HotkeyErrors : public testing::TestWithParam<InvalidHotkey> {};

// The box quotes the parameter and shows the form, whole on the screen; no window is ever made, and the
// mutex is given up while the box is still shown.
TEST_P(HotkeyErrors, TheErrorBoxQuotesTheParameterAndTheProgramEndsWithoutAWindow)
{
    const InvalidHotkey& row = GetParam();
    Program program;
    LaunchOptions options;
    options.parameters = std::string("\"\" \"\" \"\" \"\" \"\" ") + row.parameters;
    options.suspended = true;
    ASSERT_TRUE(Launch(program, options));
    CreateWatch watch;
    ASSERT_TRUE(WatchCreatedWindows(watch, program.info.dwProcessId));
    ResumeThread(program.info.hThread);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = ErrorBox(program)) != nullptr || !IsRunning(program); }) && box)
        << "no box titled \"Error\" for " << row.parameters;
    EXPECT_EQ(BoxText(box), row.box);
    RECT outer = WindowRectOf(box), screen = { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    EXPECT_TRUE(outer.left >= screen.left && outer.top >= screen.top && outer.right <= screen.right &&
                outer.bottom <= screen.bottom)
        << "the box is at (" << outer.left << ", " << outer.top << ")-(" << outer.right << ", " << outer.bottom
        << "), the screen " << screen.right << " by " << screen.bottom;
    EXPECT_FALSE(MutexExists()) << "the mutex is held while the box is shown";
    ASSERT_TRUE(PressKey(box, VK_RETURN));
    EXPECT_TRUE(EndedCleanly(program));
    StopWatching(watch);
    EXPECT_EQ(CreatedOfClass(watch, MainWindowClass), 0u) << "a main window was made";
}

INSTANTIATE_TEST_SUITE_P(Forms, HotkeyErrors, testing::ValuesIn(InvalidRows), RowName());

TEST(ResidentStart, ASixthParameterWithoutTheLabelIsIgnored)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program, "\"\" \"\" \"\" \"\" \"\" Hotkeys=Ctrl+Alt+W")) << "not shown at once, as without it";
    ASSERT_TRUE(PressEscape(program));
    EXPECT_TRUE(EndedCleanly(program));
}

// The key's parameter wherever it stands, taking no group's place: the texts are the groups' alone.
struct NaturalForm {
    const char* name;
    const char* parameters;
    WORD key;
    int modifiers;
    const char* title;   // null: the default
    const char* record;
};

static void PrintTo(const NaturalForm& row, std::ostream* out) { *out << row.name; }

static const NaturalForm NaturalForms[] = {
    { "Alone", "Hotkey=Ctrl+Alt+W", 'W', Ctrl | Alt, nullptr, "Hotkey=Ctrl+Alt+W" },
    { "AfterTheTitle", "\"Window list\" Hotkey=Ctrl+Alt+W", 'W', Ctrl | Alt, "Window list",
      "Titre=Window list\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=\r\nHotkey=Ctrl+Alt+W" },
    // Of two, the last counts; the release needs a modifier, so with an F key alone nothing changes.
    { "BeforeTheTitleTheLastOfTwo", "Hotkey=W \"Window list\" hotkey=F9 Switch=OnRelease", VK_F9, NoModifier,
      "Window list",
      "Titre=Window list\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=\r\nHotkey=W\r\nhotkey=F9\r\nSwitch=OnRelease" },
};

class ResidentNaturalForm : public testing::TestWithParam<NaturalForm> {};

TEST_P(ResidentNaturalForm, IsResidentWithTheGroupsTextsAndRecordsTheExtensions)
{
    const NaturalForm& row = GetParam();
    Fixture front;
    ASSERT_TRUE(OpenFixture(front, { "Fixture in front" }));
    Program program;
    ASSERT_TRUE(Launch(program, row.parameters));
    ASSERT_TRUE(WaitUntilResident(program));
    ASSERT_TRUE(CallUp(program, front, row.key, row.modifiers));
    EXPECT_EQ(WindowText(program.main), row.title ? row.title : ExpectedTexts[TitleText]);
    std::string record;
    ASSERT_TRUE(ReadParameterRecord(program, record));
    EXPECT_EQ(record, row.record);
}

INSTANTIATE_TEST_SUITE_P(Lines, ResidentNaturalForm, testing::ValuesIn(NaturalForms), RowName());

// The user README's English example, with the parameter after the four groups it gives.
TEST(ResidentStart, TheEnglishExampleOfTheUserReadmeWaitsForItsKey)
{
    Fixture front;
    ASSERT_TRUE(OpenFixture(front, { "Fixture in front" }));
    Program program;
    ASSERT_TRUE(Launch(program, "\"Window list\" \"Switch to (Enter);Cancel (Esc);Minimize all\" \"Minimized;Maximized\" "
                                "\"Minimize;Restore;Maximize;Close;Refresh;Info\" Hotkey=Ctrl+Shift+F12"));
    ASSERT_TRUE(WaitUntilResident(program));
    ASSERT_TRUE(CallUp(program, front, VK_F12, Ctrl | Shift));
    EXPECT_EQ(WindowText(program.main), "Window list");
    EXPECT_EQ(WindowText(Control(program, CancelId)), "Cancel (Esc)");
}

// The driver holds the combination, as another program would, until the case ends.
struct HeldCombination {
    const int id = 0x2222;
    bool held = RegisterHotKey(nullptr, id, MOD_CONTROL | MOD_ALT, 'W') != FALSE;
    ~HeldCombination()
    {
        if (held)
            UnregisterHotKey(nullptr, id);
    }
};

TEST(ResidentStart, ACombinationAnotherProgramHoldsEndsWithTheBoxThatNamesIt)
{
    HeldCombination combination;
    ASSERT_TRUE(combination.held) << "the driver cannot hold Ctrl+Alt+W (error " << GetLastError() << ")";
    Program program;
    ASSERT_TRUE(Launch(program, ResidentParameters("alt+ctrl+w")));
    HWND box = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (box = ErrorBox(program)) != nullptr || !IsRunning(program); }) && box)
        << "no box titled \"Error\"";
    if (box) {
        EXPECT_EQ(BoxText(box), HotkeyInUseBoxText("Ctrl+Alt+W"));
        EXPECT_FALSE(MutexExists()) << "the mutex is held while the box is shown";
        for (HWND main : TopLevelWindows(program.info.dwProcessId, MainWindowClass))
            EXPECT_FALSE(IsWindowVisible(main)) << "the main window is shown";
        EXPECT_TRUE(PressKey(box, VK_RETURN));
    }
    EXPECT_TRUE(EndedCleanly(program));
}

// ---- called up ----

TEST_F(Resident, HiddenAtStartThenTheKeyShowsTheDesktopAsItIsNow)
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
TEST_F(Resident, ATextPageShownWhenItHidesIsGoneTheNextTime)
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
TEST_F(Resident, TypingRightAfterTheKeySearchesAfresh)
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

TEST_F(Resident, EscapeFirstClearsTheQueryThenHides)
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
TEST_F(Resident, TheKeySelectsTheWindowUsedBeforeTheOneInFront)
{
    Fixture before;
    ASSERT_TRUE(OpenFixture(before, { "Fixture used before" }));
    ASSERT_TRUE(BringForward(front.window));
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
TEST_F(Resident, TheKeyAgainStepsDownTheListAndWraps)
{
    Fixture more[2];
    for (Fixture& fixture : more)
        ASSERT_TRUE(OpenFixture(fixture, { "Fixture to step over" }));
    ASSERT_TRUE(BringForward(front.window));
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
TEST_F(Resident, AHeldKeyStepsOnce)
{
    Fixture more[2];
    for (Fixture& fixture : more)
        ASSERT_TRUE(OpenFixture(fixture, { "Fixture to step over" }));
    ASSERT_TRUE(BringForward(front.window));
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

// On a text page the key brings the list back, with the selection as when it was called up.
TEST_F(Resident, TheKeyOnATextPageBringsTheListBack)
{
    Fixture before;
    ASSERT_TRUE(OpenFixture(before, { "Fixture used before" }));
    ASSERT_TRUE(BringForward(front.window));
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(PressKey(program.main, VK_F1));
    HWND page = Control(program, TextPageId);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(page) && !IsWindowVisible(list); })) << "F1 showed no page";
    ASSERT_TRUE(PressKey(program.main, 'W', Ctrl | Alt));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(list) && !IsWindowVisible(page) && ListSelectedIndex(list) == 1; }))
        << "list " << IsWindowVisible(list) << ", page " << IsWindowVisible(page) << ", selected " << ListSelectedIndex(list)
        << " of " << Labels(ListItems(list));
    EXPECT_EQ(ListId, FocusedControlId(program));
}

// Another window taking the foreground dismisses the list as Escape does; the program's own popup menu
// does not.
TEST_F(Resident, LeftForAnotherWindowItHides)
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
TEST_F(Resident, TheMenusChoiceIsLeftUndoneWhenTheUseEndedUnderIt)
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
        ASSERT_TRUE(BringForward(front.window));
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
// selected, the list hidden.
TEST_F(SwitchOnRelease, HeldModifiersStepAndLettingGoSwitches)
{
    ASSERT_TRUE(HoldAndCallUp());
    ASSERT_EQ(1, ListSelectedIndex(list));
    Press('W');
    ASSERT_TRUE(WaitUntil([&] { return ListSelectedIndex(list) == 2; })) << "selected: " << ListSelectedIndex(list);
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
TEST_F(Resident, KeyMessagesOfAnotherIdOrCombinationAreNotTheKey)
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
// as one press, one walk, and Escape is answered as soon.
TEST_F(Resident, AFloodOfTheKeysOwnMessagesWalksOnce)
{
    ASSERT_NE(SuspendThread(program.info.hThread), static_cast<DWORD>(-1));
    for (int i = 0; i < 10000; i++)
        PostMessageA(program.main, WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'W'));
    ASSERT_NE(ResumeThread(program.info.hThread), static_cast<DWORD>(-1));
    ASSERT_TRUE(WaitUntilCalledUp(program));
    ASSERT_TRUE(WaitForIcons(program)) << "walk after walk";
    EXPECT_EQ(1u, IconsShownWalk(program)) << "the flood walked the windows more than once";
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

// ---- the end of a use, and the end ----

static testing::AssertionResult AltF4(Program& program) { return PressKey(program.main, VK_F4, Alt); }

static testing::AssertionResult SentClose(Program& program)
{
    DWORD_PTR result;
    if (!SendMessageTimeoutA(program.main, WM_CLOSE, 0, 0, SMTO_NORMAL, DefaultTimeoutMs, &result))
        return testing::AssertionFailure() << "WM_CLOSE was not answered (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}


struct UseEnd {
    const char* name;
    testing::AssertionResult (*act)(Program& program);
    bool switches, minimizes;
};

static void PrintTo(const UseEnd& row, std::ostream* out) { *out << row.name; }

static const UseEnd UseEnds[] = {
    /* name                 act               switches  minimizes */
    { "Enter",              PressEnter,       true,     false },
    { "SwitchButton",       ClickSwitch,      true,     false },
    { "Escape",             PressEscape,      false,    false },
    { "CancelButton",       ClickCancel,      false,    false },
    { "MinimizeAllButton",  ClickMinimizeAll, false,    true },
    { "AltF4",              AltF4,            false,    false },
    { "SentClose",          SentClose,        false,    false },
};

class EndingAUse : public ResidentProgram, public testing::WithParamInterface<UseEnd> {};

// The window in front is selected first, so that switching has a window to act on.
TEST_P(EndingAUse, HidesTheWindowAndTheProgramWaitsForTheKey)
{
    const UseEnd& row = GetParam();
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(SelectWindow(program, front.window));
    ASSERT_TRUE(Hide(row.act));
    if (row.switches) {
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == front.window; }))
            << "the foreground is [" << WindowText(GetForegroundWindow()) << "]";
    }
    if (row.minimizes) {
        EXPECT_TRUE(WaitUntil([&] { return IsIconic(front.window) != 0; })) << "the window in front was not minimized";
    }
    EXPECT_TRUE(MutexHeldElsewhere());
    ASSERT_TRUE(CallUp()) << "the key after the use";
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingAUse, testing::ValuesIn(UseEnds), RowName());

static testing::AssertionResult PostedCloseWhileHidden(Program& program)
{
    testing::AssertionResult hidden = PressEscape(program);
    if (hidden)
        hidden = WaitUntilHidden(program);
    if (hidden && !PostMessageA(program.main, WM_CLOSE, 0, 0))
        return testing::AssertionFailure() << "PostMessageA failed";
    return hidden;
}

// The session's end as the system tells a program of it, WM_QUERYENDSESSION then WM_ENDSESSION.
static testing::AssertionResult SessionEnds(Program& program)
{
    DWORD_PTR result;
    if (!SendMessageTimeoutA(program.main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, DefaultTimeoutMs, &result) || !result)
        return testing::AssertionFailure() << "WM_QUERYENDSESSION was not answered TRUE";
    SendMessageTimeoutA(program.main, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, DefaultTimeoutMs, &result);
    return testing::AssertionSuccess();
}

static testing::AssertionResult SessionEndsWhileHidden(Program& program)
{
    testing::AssertionResult hidden = PressEscape(program);
    if (hidden)
        hidden = WaitUntilHidden(program);
    return hidden ? SessionEnds(program) : hidden;
}

struct ResidentEnd {
    const char* name;
    testing::AssertionResult (*act)(Program& program);
};

static void PrintTo(const ResidentEnd& row, std::ostream* out) { *out << row.name; }

static const ResidentEnd ResidentEnds[] = {
    { "PostedCloseWhileHidden", PostedCloseWhileHidden },
    { "SessionEndsWhileHidden", SessionEndsWhileHidden },
    { "SessionEndsWhileShown",  SessionEnds },
};

class EndingResident : public ResidentProgram, public testing::WithParamInterface<ResidentEnd> {};

// Ends with exit code 0, the mutex and the key given up: a new start holds both again.
TEST_P(EndingResident, EndsForRealAndANewStartTakesTheKeyAgain)
{
    ASSERT_TRUE(CallUp());
    ASSERT_TRUE(GetParam().act(program));
    EXPECT_TRUE(EndedCleanly(program));
    Program next;
    ASSERT_TRUE(LaunchResident(next, "Ctrl+Alt+W")) << "a start after the end";
    EXPECT_TRUE(MutexHeldElsewhere());
    ASSERT_TRUE(::CallUp(next, front));
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingResident, testing::ValuesIn(ResidentEnds), RowName());

// ---- what waiting costs ----

// The window hides with the pointer where a user's hand may have left it: off the window, or resting on
// a control that draws itself hot under it and so has asked to be told when the pointer leaves. Under
// Wine that control is told of the pointer every 10 ms (a button) or 400 ms (the heading) for as long
// as its window stays hidden under the pointer, unless the hide ends the tracking.
struct HiddenWait {
    const char* name;
    HWND (*underPointer)(const Program& program);   // null: the pointer off the window, Escape right after the key
};

static void PrintTo(const HiddenWait& row, std::ostream* out) { *out << row.name; }

static HWND CancelButton(const Program& program) { return Control(program, CancelId); }
static HWND ListHeading(const Program& program)
{
    return reinterpret_cast<HWND>(SendMessageA(Control(program, ListId), LVM_GETHEADER, 0, 0));
}

static const HiddenWait HiddenWaits[] = {
    /* name                   under the pointer */
    { "RightAfterTheKey",     nullptr },
    { "PointerOnAButton",     CancelButton },
    { "PointerOnTheHeading",  ListHeading },
};

class ResidentWaiting : public ResidentProgram, public testing::WithParamInterface<HiddenWait> {};

static testing::AssertionResult TracksNothing(const Program& program)
{
    HWND tracked = nullptr;
    uint32_t flags = 0;
    if (!PointerTracking(program.main, tracked, flags))
        return testing::AssertionFailure() << "the probe DLL did not answer";
    if (tracked)
        return testing::AssertionFailure() << "the hidden program still tracks the pointer for [" << WindowText(tracked)
                                           << "] (TME flags " << flags << ")";
    return testing::AssertionSuccess();
}

// The one case that waits a fixed time: that is what it measures. Blocked in its message wait, the
// thread takes nothing from its queue and uses no CPU at all, whatever the machine's speed. CPU time
// is read in the system's clock ticks (10 ms), which a slow timer's wake-ups do not add up to; the
// messages taken show any timer or posted wake-up. Escape right after the key comes before the list's
// paint has started the icons' timer, or between its turns.
TEST_P(ResidentWaiting, TakesNoMessageAndNoCpuTime)
{
    const HiddenWait& row = GetParam();
    if (!row.underPointer) {
        RECT frame = WindowRectOf(program.main);
        ASSERT_TRUE(MoveMouse({ std::min(frame.right + 20L, GetSystemMetrics(SM_CXSCREEN) - 1L), frame.top + 20 }));
    }
    ASSERT_TRUE(CallUp());
    if (row.underPointer) {
        HWND control = row.underPointer(program);
        ASSERT_TRUE(MoveMouse(CentreOf(control)));
        HWND tracked = nullptr;
        uint32_t flags = 0;
        ASSERT_TRUE(WaitUntil([&] {
            return PointerTracking(program.main, tracked, flags) && tracked == control && (flags & TME_LEAVE);
        })) << "the control under the pointer does not track it; tracked: [" << WindowText(tracked) << "]";
    }
    ASSERT_TRUE(Hide(PressEscape));
    EXPECT_TRUE(TracksNothing(program));
    MessageWatch watch;
    ASSERT_TRUE(WatchMessages(watch, program.main));
    uint32_t takenBefore = 0, takenAfter = 0;
    ASSERT_TRUE(MessagesTaken(program.main, takenBefore)) << "the probe DLL did not answer";
    uint64_t before = ProcessCpuTime(program);
    Sleep(10000);
    uint64_t after = ProcessCpuTime(program);
    ASSERT_TRUE(MessagesTaken(program.main, takenAfter)) << "the probe DLL did not answer";
    EXPECT_GT(before, 0u) << "no CPU time read at all";
    EXPECT_EQ(after, before) << "CPU time grew by " << (after - before) / 10000.0 << " ms over 10 s hidden";
    EXPECT_EQ(takenAfter, takenBefore) << "messages taken from the queue over 10 s hidden";
    ASSERT_TRUE(IsRunning(program));
}

INSTANTIATE_TEST_SUITE_P(Pointer, ResidentWaiting, testing::ValuesIn(HiddenWaits), RowName());

// Each cycle waits for its own step, as long as it needs: the thousand follow their progress. The key
// is pressed, as a user presses it, while another window is in front, and each use waits for its walk's
// icons, so that every cycle does the same work whatever the machine's speed. Two measures, each the
// least of a stretch of samples taken once the window has hidden:
// - the bytes that the program's heaps hand out, walked inside its process: a leak grows them by its
//   size, and they stay within 8 KB, so that a leak of 10 bytes a use fails;
// - the private bytes, which also hold what lies outside the heaps but move only once fresh pages are
//   taken: a hidden window's sample may still hold one or two blocks of about 1 MB, the size of the
//   window's drawing surface, that Wine releases some cycles later (the sample taken while shown is one
//   such block above the one taken after hiding), so the least of a stretch is what the program keeps
//   for good, within 256 KB.
// The probe that walks the heaps is in the program before the first sample, so that every sample holds
// its pages.
TEST_F(Resident, MemoryStaysFlatOverAThousandShowAndHideCycles)
{
    const int cycles = 1000, stretch = 100;
    size_t afterTen = SIZE_MAX, afterThousand = SIZE_MAX;
    uint64_t heapAfterTen = UINT64_MAX, heapAfterThousand = UINT64_MAX, heap = 0;
    uint32_t blocks = 0;
    ASSERT_TRUE(HeapInUse(program.main, heap, blocks)) << "the probe DLL did not answer";
    for (int cycle = 1; cycle <= cycles; cycle++) {
        ASSERT_TRUE(CallUp()) << "cycle " << cycle;
        ASSERT_TRUE(WaitForIcons(program)) << "cycle " << cycle;
        ASSERT_TRUE(EscapeHides(program, front)) << "cycle " << cycle;
        size_t now = PrivateBytes(program);
        ASSERT_GT(now, 0u) << "no private bytes read";
        ASSERT_TRUE(HeapInUse(program.main, heap, blocks)) << "cycle " << cycle << ": the probe DLL did not answer";
        if (cycle <= 10) {
            afterTen = std::min(afterTen, now);
            heapAfterTen = std::min(heapAfterTen, heap);
        }
        if (cycle > cycles - stretch) {
            afterThousand = std::min(afterThousand, now);
            heapAfterThousand = std::min(heapAfterThousand, heap);
        }
    }
    EXPECT_LE(heapAfterThousand, heapAfterTen + 8 * 1024) << "heap bytes in use: the least of cycles 1 to 10 "
                                                          << heapAfterTen << ", of the last " << stretch << " "
                                                          << heapAfterThousand;
    EXPECT_LE(afterThousand, afterTen + 256 * 1024) << "private bytes: the least of cycles 1 to 10 " << afterTen / 1024
                                                    << " KB, of the last " << stretch << " " << afterThousand / 1024 << " KB";
    std::printf("[ memory   ] heap bytes in use %llu after 10 cycles, %llu after %d; private bytes %zu KB, %zu KB\n",
                static_cast<unsigned long long>(heapAfterTen), static_cast<unsigned long long>(heapAfterThousand), cycles,
                afterTen / 1024, afterThousand / 1024);
}

// ---- the icons of a resident program ----

// A program ended, its file replaced by one with another icon, and started again: the next use shows the
// new icon, as a fresh start would.
TEST_F(Resident, AProgramStartedAgainFromAReplacedFileShowsItsNewIcon)
{
    ExeCopy exe;
    for (COLORREF colour : { RGB(220, 20, 20), RGB(30, 40, 230) }) {
        ASSERT_TRUE(MakeIconProgram(exe, "brindelle_icons_replaced.exe", colour));
        Program host;
        ASSERT_TRUE(OpenIconHost(host, exe, 1));
        // The host's row is not to be the selected one, drawn blended: the window in front is selected.
        ASSERT_TRUE(BringForward(front.window));
        ASSERT_TRUE(CallUp());
        ASSERT_TRUE(SelectWindow(program, front.window));
        ASSERT_TRUE(WaitForIcons(program));
        ExpectRowColours(program, { { IconHostWindows(host).at(0), colour } }, {});
        ASSERT_TRUE(EscapeHides(program, front));
        EndProgram(host);
    }
}
