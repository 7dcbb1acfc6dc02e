// What the resident mode's end-to-end cases share: a program started resident beside another program's
// window in front, the key and Escape pressed as a user presses them, the list's heading.
#pragma once
#include "e2e.h"

#include <string>

testing::AssertionResult ClickSwitch(Program& program);
testing::AssertionResult ClickCancel(Program& program);
testing::AssertionResult ClickMinimizeAll(Program& program);
testing::AssertionResult PressEnter(Program& program);
testing::AssertionResult PressEscape(Program& program);
// The key pressed as a user presses it while the front window is in front, its thread caught up (under
// Wine a thread that takes its activation late can take the foreground back), then the window seen
// called up.
testing::AssertionResult CallUp(const Program& program, Fixture& front, WORD key = 'W', int modifiers = Ctrl | Alt);
// Escape pressed with the program in front, then its window seen hidden.
testing::AssertionResult EscapeHides(const Program& program, Fixture& front);
std::string BoxText(HWND box);                         // a message box's text
std::wstring Heading(const std::wstring& query = L"");   // the list's heading, with the query typed
// The fixture's window on top of the Z order and the foreground window, its thread caught up.
testing::AssertionResult BringForward(Fixture& fixture);
bool Lists(const Program& program, HWND window);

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
    testing::AssertionResult PressKeyAgain();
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
