// What the resident mode's end-to-end cases share: the key and Escape pressed as a user presses them.
#include "resident.h"

#include <cstdio>

testing::AssertionResult ClickSwitch(Program& program) { return ClickControl(program, SwitchId); }
testing::AssertionResult ClickCancel(Program& program) { return ClickControl(program, CancelId); }
testing::AssertionResult ClickMinimizeAll(Program& program) { return ClickControl(program, MinimizeAllId); }
testing::AssertionResult PressEnter(Program& program) { return PressKey(program.main, VK_RETURN); }
testing::AssertionResult PressEscape(Program& program) { return PressKey(program.main, VK_ESCAPE); }

// The key pressed as a user presses it, while another program's window is in front; the program's
// window then shows, active, its list focused. Under Wine the keyboard's state is now and then taken
// again from the X server, where no key is held, between the synthetic presses: the combination then
// reaches the front window as plain keys, and the program never hears of it. Such a press is made
// again; a press that reached neither is the program's fault.
testing::AssertionResult CallUp(const Program& program, Fixture& front, WORD key, int modifiers)
{
    const int presses = 3;
    for (int press = 1; press <= presses; press++) {
        testing::AssertionResult foreground = MakeForeground(front.window);
        if (foreground)
            foreground = FixtureCaughtUp(front);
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
testing::AssertionResult EscapeHides(const Program& program, Fixture& front)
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

std::string BoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

std::wstring Heading(const std::wstring& query)
{
    return L"Nom de la fen\u00EAtre" + (query.empty() ? L"" : L" : " + query);
}

// No shown window above it but those that stay on top of every other.
static bool OnTop(HWND window)
{
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
        if (IsWindowVisible(above) && !(GetWindowLongA(above, GWL_EXSTYLE) & WS_EX_TOPMOST))
            return false;
    return true;
}

// The window on top of the Z order and the foreground window: under Wine a window made the foreground
// window by another thread is not always raised, and on a loaded machine a window shown just before by
// a thread of its own can still raise itself above it; it is then raised again.
testing::AssertionResult BringForward(Fixture& fixture)
{
    const int raises = 3;
    for (int raise = 1; raise <= raises; raise++) {
        SetWindowPos(fixture.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        testing::AssertionResult foreground = MakeForeground(fixture.window);
        if (foreground)
            foreground = FixtureCaughtUp(fixture);
        if (!foreground || OnTop(fixture.window))
            return foreground;
        std::printf("[ raise    ] raise %d of [%s] left a window above it\n", raise, fixture.options.title.c_str());
    }
    return testing::AssertionFailure() << "[" << fixture.options.title << "] stays under another window";
}

bool Lists(const Program& program, HWND window) { return IndexOf(ListItems(Control(program, ListId)), window) >= 0; }

testing::AssertionResult ResidentProgram::PressKeyAgain()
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
