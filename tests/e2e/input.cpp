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
    case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_LWIN:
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
    { Win,   VK_LWIN },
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

void SendKeyEvents(std::initializer_list<WORD> keys, bool up)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys)
        inputs.push_back(KeyInput(key, up));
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

// Under Wine, GetCursorPos gives the position the desktop holds for 100 ms after it last changed, and
// the X server's pointer after that; the two can differ. A warp changes the desktop's position at once,
// but moves the X pointer only when it changes the desktop's, and a thread that takes its X events late
// (busy, or held) can set the desktop's position back to where an earlier move left it. So a move counts
// only once both agree: the pointer must rest at its place for longer than those 100 ms.
static const DWORD MoveRetryMs = 250, RestMs = 250;

static bool At(POINT screen, POINT& at) { return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; }
static bool RestsAt(POINT screen, POINT& at)
{
    return At(screen, at) && !WaitUntil([&] { return !At(screen, at); }, RestMs);
}

// SetCursorPos moves the desktop's pointer for every process, and the window under it sees the move as
// a user's hand would make it. A move made again steps beside its place first, so that the X pointer
// moves even where the desktop already holds the place.
testing::AssertionResult MoveMouse(POINT screen)
{
    POINT at = {};
    int moves = 0;
    DWORD start = GetTickCount();
    do {
        if (moves > 0)
            SetCursorPos(screen.x + 1, screen.y + 1);
        SetCursorPos(screen.x, screen.y);
        moves++;
        if (WaitUntil([&] { return At(screen, at); }, MoveRetryMs) && RestsAt(screen, at))
            return testing::AssertionSuccess();
    } while (GetTickCount() - start < DefaultTimeoutMs);
    return testing::AssertionFailure() << "the pointer is at " << at.x << "," << at.y << ", not at " << screen.x
                                       << "," << screen.y << ", after " << moves << " moves";
}

// A button event that carries its place: the desktop puts it there whatever position a late thread has
// left it, and the window under that place takes it, as under a hand that does not move.
static void SendButton(POINT screen, bool right, bool down)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = MulDiv(screen.x, 65536, width) + 1;   // 0..65535 over the screen; +1 keeps it on the pixel
    input.mi.dy = MulDiv(screen.y, 65536, height) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE |
                       (right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                              : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP));
    SendInput(1, &input, sizeof input);
}

void ClickAt(POINT screen, bool right)
{
    // Press and release as two events apart, as a hand does: a button takes the capture on the press.
    SendButton(screen, right, true);
    WaitUntil([] { return false; }, 50);
    SendButton(screen, right, false);
}

testing::AssertionResult Click(POINT screen, bool right)
{
    testing::AssertionResult moved = MoveMouse(screen);
    if (moved)
        ClickAt(screen, right);
    return moved;
}

POINT CentreOf(HWND window)
{
    RECT rect = WindowRectOf(window);
    return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
}

static bool Pushed(HWND button)
{
    DWORD_PTR state = 0;
    return SendMessageTimeoutA(button, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &state) &&
           (state & BST_PUSHED);
}

// Under Wine the program's window can lose the foreground again a moment after it took it (a fixture's
// late activation). So a press is made only while the program holds the foreground and the button is
// the window at its place, and the release waits until the button shows the press. A press that did
// not arrive is made again once the desktop has settled.
static const DWORD SettleMs = 500;

testing::AssertionResult ClickControl(const Program& program, int id)
{
    HWND button = Control(program, id);
    POINT centre = CentreOf(button), at = {};
    const int presses = 5;
    for (int press = 1; press <= presses; press++) {
        testing::AssertionResult ready = MakeForeground(program.main);
        if (ready)
            ready = MoveMouse(centre);
        if (!ready)
            return ready;
        if (!WaitUntil([&] { return WindowFromPoint(centre) == button; }))
            return testing::AssertionFailure() << "control " << id << " is not the window at its centre; ["
                                               << WindowText(WindowFromPoint(centre)) << "] is";
        bool arrived = false;
        if (GetForegroundWindow() == program.main) {
            SendButton(centre, false, true);
            arrived = WaitUntil([&] { return Pushed(button); }, DefaultTimeoutMs / 2);
            SendButton(centre, false, false);
        }
        if (arrived)
            return testing::AssertionSuccess();
        GetCursorPos(&at);
        std::printf("[ click    ] press %d on control %d did not arrive (pointer %ld,%ld over [%s], "
                    "foreground [%s])\n", press, id, at.x, at.y, WindowText(WindowFromPoint(at)).c_str(),
                    WindowText(GetForegroundWindow()).c_str());
        WaitUntil([] { return false; }, SettleMs);
    }
    return testing::AssertionFailure() << presses << " presses on control " << id << " did not arrive";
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

// A character the keyboard layout has a key for is typed with that key (and Shift where it needs it);
// any other one, as a unit of its own (KEYEVENTF_UNICODE), a character beyond the BMP as two.
static void TypeUnit(wchar_t unit)
{
    SHORT key = VkKeyScanW(unit);
    bool onTheLayout = key != -1 && (HIBYTE(key) & ~1) == 0 && unit >= 0x20 && unit < 0x7F;
    if (onTheLayout) {
        SendKey(LOBYTE(key), HIBYTE(key) & 1 ? Shift : NoModifier);
        return;
    }
    INPUT inputs[2] = {};
    for (int i = 0; i < 2; i++) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wScan = unit;
        inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, inputs, sizeof(INPUT));
}

testing::AssertionResult TypeText(HWND window, const std::wstring& text)
{
    testing::AssertionResult foreground = MakeForeground(window);
    if (!foreground)
        return foreground;
    for (wchar_t unit : text)
        TypeUnit(unit);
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
