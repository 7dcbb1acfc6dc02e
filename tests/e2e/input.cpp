// Keyboard and mouse input as a user gives it: SendInput into the foreground window, and the list and
// the popup menu driven with it.
#include "e2e.h"

static INPUT KeyInput(WORD virtualKey, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (virtualKey) {
    case VK_APPS: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    return input;
}

static const struct {
    int modifier;
    WORD virtualKey;
} ModifierKeys[] = {
    { Ctrl,  VK_CONTROL },
    { Alt,   VK_MENU },
    { Shift, VK_SHIFT },
};

void SendKey(WORD virtualKey, int modifiers)
{
    std::vector<INPUT> inputs;
    for (const auto& key : ModifierKeys)
        if (modifiers & key.modifier)
            inputs.push_back(KeyInput(key.virtualKey, false));
    inputs.push_back(KeyInput(virtualKey, false));
    inputs.push_back(KeyInput(virtualKey, true));
    for (auto key = std::rbegin(ModifierKeys); key != std::rend(ModifierKeys); ++key)
        if (modifiers & key->modifier)
            inputs.push_back(KeyInput(key->virtualKey, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

testing::AssertionResult MakeForeground(HWND window)
{
    if (!IsWindow(window))
        return testing::AssertionFailure() << "window " << window << " does not exist";
    if (!WaitUntil([&] {
            if (GetForegroundWindow() != window)
                SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        }))
        return testing::AssertionFailure() << "window " << window << " [" << WindowText(window)
                                           << "] did not become the foreground window; the foreground is "
                                           << GetForegroundWindow() << " [" << WindowText(GetForegroundWindow()) << "]";
    return testing::AssertionSuccess();
}

testing::AssertionResult PressKey(HWND window, WORD virtualKey, int modifiers)
{
    testing::AssertionResult foreground = MakeForeground(window);
    if (foreground)
        SendKey(virtualKey, modifiers);
    return foreground;
}

// Absolute mouse coordinates run from 0 to 65535 over the primary screen.
static INPUT MouseInput(POINT screen, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = (screen.x * 65536 + width - 1) / width;
    input.mi.dy = (screen.y * 65536 + height - 1) / height;
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// How long one move is given to show in GetCursorPos before it is made again, and how long the pointer
// must then stay there: Wine can report a warp late, after the one that followed it, and put the pointer
// back where the earlier one left it (seen under contention, and often over a window whose thread is not
// taking its messages).
static const DWORD MoveRetryMs = 250, RestMs = 100;

static bool At(POINT screen, POINT& at) { return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; }
static bool RestsAt(POINT screen, POINT& at)
{
    return At(screen, at) && !WaitUntil([&] { return !At(screen, at); }, RestMs);
}

testing::AssertionResult MoveMouse(POINT screen)
{
    POINT at = {};
    int moves = 0;
    // SetCursorPos moves the desktop's pointer for every process; the move event after it makes the
    // window under the pointer see it, as a user's hand would. A pointer that rests there already is
    // left alone: each warp is one more that Wine can report late.
    DWORD start = GetTickCount();
    while (!RestsAt(screen, at) && GetTickCount() - start < DefaultTimeoutMs) {
        SetCursorPos(screen.x, screen.y);
        INPUT move = MouseInput(screen, MOUSEEVENTF_MOVE);
        SendInput(1, &move, sizeof move);
        moves++;
        WaitUntil([&] { return At(screen, at); }, MoveRetryMs);
    }
    if (!RestsAt(screen, at))
        return testing::AssertionFailure() << "the pointer is at " << at.x << "," << at.y << ", not at " << screen.x
                                           << "," << screen.y << ", after " << moves << " moves";
    return testing::AssertionSuccess();
}

testing::AssertionResult Click(POINT screen, bool right)
{
    testing::AssertionResult moved = MoveMouse(screen);
    if (!moved)
        return moved;
    // Press and release as two events apart, as a hand does: a button takes the capture on the press.
    INPUT down = {}, up = {};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(1, &down, sizeof down);
    WaitUntil([] { return false; }, 50);
    SendInput(1, &up, sizeof up);
    return testing::AssertionSuccess();
}

POINT CentreOf(HWND window)
{
    RECT rect = WindowRectOf(window);
    return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
}

testing::AssertionResult ClickControl(const Program& program, int id)
{
    testing::AssertionResult foreground = MakeForeground(program.main);
    return foreground ? Click(CentreOf(Control(program, id))) : foreground;
}

testing::AssertionResult TabToControl(const Program& program, int tabs, int id)
{
    for (int tab = 0; tab < tabs; tab++) {
        testing::AssertionResult pressed = PressKey(program.main, VK_TAB);
        if (!pressed)
            return pressed;
    }
    if (!WaitUntil([&] { return FocusedControlId(program) == id; }))
        return testing::AssertionFailure() << tabs << " Tabs left the focus on control " << FocusedControlId(program)
                                           << ", not on control " << id;
    return testing::AssertionSuccess();
}

// ---- the list ----

testing::AssertionResult SelectWindow(const Program& program, HWND window)
{
    HWND list = Control(program, ListId);
    std::vector<ListItem> items = ListItems(list);
    int index = IndexOf(items, window);
    if (index < 0)
        return testing::AssertionFailure() << "window " << Hex(HandleOf(window)) << " [" << WindowText(window)
                                           << "] is not among the " << items.size() << " listed";
    int at = ListSelectedIndex(list);
    if (at < 0)
        return testing::AssertionFailure() << "no item selected to move from";
    while (at != index) {
        int next = at < index ? at + 1 : at - 1;
        testing::AssertionResult pressed = PressKey(program.main, at < index ? VK_DOWN : VK_UP);
        if (!pressed)
            return pressed;
        if (!WaitUntil([&] { return ListSelectedIndex(list) == next; }))
            return testing::AssertionFailure() << "an arrow key from item " << at << " should select item " << next
                                               << "; item " << ListSelectedIndex(list) << " is selected";
        at = next;
    }
    return testing::AssertionSuccess();
}

// ---- the popup menu ----

int PopupPosition(UINT command)
{
    for (size_t i = 0; i < std::size(PopupCommands); i++)
        if (PopupCommands[i] == command)
            return static_cast<int>(i) + 1;
    return 0;
}

testing::AssertionResult OpenPopupMenu(const Program& program, HWND& menu)
{
    testing::AssertionResult pressed = PressKey(program.main, VK_F10, Shift);
    if (!pressed)
        return pressed;
    if (!WaitUntil([&] { return (menu = VisiblePopupMenu(program.info.dwProcessId)) != nullptr; }))
        return testing::AssertionFailure() << "Shift+F10 opened no popup menu";
    return testing::AssertionSuccess();
}

// 0 for none, -1 when the menu cannot be read.
static int HighlightedPosition(HWND menu)
{
    std::vector<MenuItem> items;
    if (!ReadPopupMenu(menu, items))
        return -1;
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].state & MFS_HILITE)
            return static_cast<int>(i) + 1;
    return 0;
}

testing::AssertionResult ChoosePopupItem(const Program& program, HWND menu, int position)
{
    // One press at a time, each seen to move the highlight, so that no key is lost to a slow menu. A
    // key pressed again too early would move it twice, and Enter would choose the item after.
    for (int presses = 0; HighlightedPosition(menu) != position; presses++) {
        int before = HighlightedPosition(menu);
        if (presses > 12)
            return testing::AssertionFailure() << "the down arrow never highlighted item " << position
                                               << " of the popup menu (item " << before << " is)";
        SendKey(VK_DOWN);
        WaitUntil([&] { return HighlightedPosition(menu) != before; });
    }
    SendKey(VK_RETURN);
    if (!WaitUntil([&] { return !VisiblePopupMenu(program.info.dwProcessId); }))
        return testing::AssertionFailure() << "the popup menu stayed open after Enter";
    return testing::AssertionSuccess();
}

testing::AssertionResult ChooseFromPopupMenu(const Program& program, int position)
{
    HWND menu = nullptr;
    testing::AssertionResult opened = OpenPopupMenu(program, menu);
    return opened ? ChoosePopupItem(program, menu, position) : opened;
}
