// The resident mode's start and end on the real program: the key's parameters in their forms and their
// error boxes, the ends of a use that hide the window and the ones that end the program, what it costs
// while it waits, and a resident program's icons.
#include "resident.h"

#include "../expected_texts.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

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
        // Under Wine a control now and then misses the pointer's arrival and asks for nothing: the pointer
        // then comes again, from the list's middle, as a hand would.
        HWND control = row.underPointer(program);
        HWND tracked = nullptr;
        uint32_t flags = 0;
        bool tracks = false;
        for (int move = 1; move <= 3 && !tracks; move++) {
            ASSERT_TRUE(MoveMouse(CentreOf(move == 1 ? control : list)));
            ASSERT_TRUE(MoveMouse(CentreOf(control)));
            tracks = WaitUntil([&] {
                return PointerTracking(program.main, tracked, flags) && tracked == control && (flags & TME_LEAVE);
            }, 3000);
        }
        ASSERT_TRUE(tracks) << "the control under the pointer does not track it; tracked: [" << WindowText(tracked)
                            << "], [" << WindowText(GetForegroundWindow()) << "] in front";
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
        ASSERT_TRUE(BringForward(front));
        ASSERT_TRUE(CallUp());
        ASSERT_TRUE(SelectWindow(program, front.window));
        ASSERT_TRUE(WaitForIcons(program));
        ExpectRowColours(program, { { IconHostWindows(host).at(0), colour } }, {});
        ASSERT_TRUE(EscapeHides(program, front));
        EndProgram(host);
    }
}
