// The event loop: each message taken from the queue, the keyboard shortcuts and Tab looked up first,
// and the events handed to the logic's handler.
#include "ui/win32/toolkit_win32.h"

static_assert(KeyReturn == VK_RETURN && KeyEscape == VK_ESCAPE && KeySpace == VK_SPACE && KeyApps == VK_APPS &&
              KeyF1 == VK_F1 && KeyF5 == VK_F5 && KeyF10 == VK_F10 && KeyF1 + 23 == VK_F24, "virtual keys");

static EventHandler eventHandler;   // the logic's, given to the loop; events before the loop are dropped
static bool loopEnds;               // the handler asked to end
static HACCEL shortcutTable;

// A handler may ask to end inside a sent message, for which GetMessage does not return: a posted
// WM_NULL wakes the loop so that it ends at once.
LRESULT Report(EventKind kind, int number)
{
    if (eventHandler && eventHandler(kind, number) && !loopEnds) {
        loopEnds = true;
        PostMessageA(mainWindow, WM_NULL, 0, 0);
    }
    return 0;
}

void UiInstallShortcuts(const std::vector<Shortcut>& shortcuts)
{
    std::vector<ACCEL> entries;
    for (const auto& key : shortcuts)
        entries.push_back({ static_cast<BYTE>(FVIRTKEY | (key.shift ? FSHIFT : 0)), static_cast<WORD>(key.virtualKey),
                            static_cast<WORD>(key.command) });
    shortcutTable = CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

void ReleaseShortcuts()
{
    if (shortcutTable)
        DestroyAcceleratorTable(shortcutTable);
    shortcutTable = nullptr;
}

static bool KeyDown(int key) { return GetKeyState(key) < 0; }

// Tab and Shift+Tab move the focus, except that a plain Tab goes into the text page as a character.
static bool MoveFocusByTab(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || KeyDown(VK_CONTROL) || KeyDown(VK_MENU))
        return false;
    bool backwards = KeyDown(VK_SHIFT);
    int focused = UiFocusedControl();
    if (!backwards && focused == TextPageControl)
        return false;
    if (int next = NextTabControl(focused, backwards))
        UiFocusControl(next);
    return true;
}

static bool TakeShortcut(MSG& message)
{
    bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (!key || !mainWindow || GetActiveWindow() != mainWindow)
        return false;
    return MoveFocusByTab(message) || (shortcutTable && TranslateAcceleratorW(mainWindow, shortcutTable, &message));
}

bool IsModifier(WPARAM key)
{
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LWIN || key == VK_RWIN ||
           (key >= VK_LSHIFT && key <= VK_RMENU);
}

// A key no shortcut took, the modifiers' own (which repeat while held) aside, and a mouse button
// pressed: the user acts on the window.
static void ReportInput(const MSG& message)
{
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!IsModifier(message.wParam))
            Report(EventInput, static_cast<int>(message.wParam));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyUp(message.wParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        Report(EventInput, 0);
        break;
    }
}

void UiRunEventLoop(EventHandler handler)
{
    eventHandler = handler;
    MSG message;
    while (!loopEnds && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!TakeShortcut(message)) {
            ReportInput(message);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Reported after the control under the pointer has handled the press, so a list entry is selected first.
        if (message.message == WM_RBUTTONDOWN)
            Report(EventRightButton, 0);
    }
    eventHandler = nullptr;
}
