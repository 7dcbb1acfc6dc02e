// The ways out of the list page: each ends the program with exit code 0 and gives up the mutex.
#include "e2e.h"

struct WayOut {
    const char* name;
    testing::AssertionResult (*act)(Program& program);
};

static testing::AssertionResult Escape(Program& program) { return PressKey(program.main, VK_ESCAPE); }
static testing::AssertionResult AltF4(Program& program) { return PressKey(program.main, VK_F4, Alt); }

static testing::AssertionResult ClickCancel(Program& program) { return ClickControl(program, CancelId); }

// Tab three times from the list reaches the cancel button; Space presses it.
static testing::AssertionResult SpaceOnCancel(Program& program)
{
    for (int tab = 0; tab < 3; tab++) {
        testing::AssertionResult pressed = PressKey(program.main, VK_TAB);
        if (!pressed)
            return pressed;
    }
    if (!WaitUntil([&] { return FocusedControlId(program) == CancelId; }))
        return testing::AssertionFailure() << "three Tabs left the focus on control " << FocusedControlId(program)
                                           << ", not on the cancel button";
    return PressKey(program.main, VK_SPACE);
}

static testing::AssertionResult PostClose(Program& program)
{
    if (!PostMessageA(program.main, WM_CLOSE, 0, 0))
        return testing::AssertionFailure() << "PostMessageA failed";
    return testing::AssertionSuccess();
}

// A close request sent by another program is handled inside GetMessage, which does not return for
// it; nothing else arrives afterwards to wake the loop.
static testing::AssertionResult SendClose(Program& program)
{
    DWORD_PTR result;
    if (!SendMessageTimeoutA(program.main, WM_CLOSE, 0, 0, SMTO_NORMAL, DefaultTimeoutMs, &result))
        return testing::AssertionFailure() << "WM_CLOSE was not answered (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

static const WayOut WaysOut[] = {
    { "EscapeOnTheListPage",      Escape },
    { "AltF4",                    AltF4 },
    { "CancelButtonClicked",      ClickCancel },
    { "SpaceOnTheFocusedCancel",  SpaceOnCancel },
    { "PostedClose",              PostClose },
    { "SentClose",                SendClose },
};

static void PrintTo(const WayOut& row, std::ostream* out) { *out << row.name; }

class Ending : public testing::TestWithParam<WayOut> {};

TEST_P(Ending, EndsWithExitCodeZeroAndReleasesTheMutex)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(MutexHeldElsewhere()) << "the running program does not own the mutex \"" << MutexName << "\"";
    ASSERT_TRUE(GetParam().act(program));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Ways, Ending, testing::ValuesIn(WaysOut),
                         [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });
