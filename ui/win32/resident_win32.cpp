// The resident mode's Win32 side: its key registered for the main window, its presses told from its
// repeats, its modifiers watched for their release, and the window shown and hidden between uses.
#include "ui/win32/toolkit_win32.h"

static_assert(ModifierAlt == MOD_ALT && ModifierCtrl == MOD_CONTROL && ModifierShift == MOD_SHIFT &&
              ModifierWin == MOD_WIN, "hotkey modifiers");

static const int HotkeyId = 1;
// Held down, the key calls the window up once, not again with each repeat (Windows 7 on). Wine ignores
// it: there a press of the key that is not seen let go since the last one is a repeat.
static const UINT NoRepeat = 0x4000;   // MOD_NOREPEAT, which the headers define only when built for Windows 7
// How often the key's state is read while it is held and the window is not in front: never while the
// program waits.
static const UINT KeyPollMs = 15;

static struct {
    bool registered;
    UINT modifiers, key;
    bool held;                // pressed and not seen let go since
    DWORD takenUntil;         // the last press was handled by then: a press stamped earlier waited meanwhile
    bool watchingModifiers;   // for their release
} hotkey;

bool UiRegisterHotkey(uint32_t modifiers, int virtualKey)
{
    hotkey.registered = RegisterHotKey(mainWindow, HotkeyId, modifiers | NoRepeat, static_cast<UINT>(virtualKey));
    hotkey.modifiers = modifiers;
    hotkey.key = static_cast<UINT>(virtualKey);
    return hotkey.registered;
}

void UiUnregisterHotkey()
{
    UnregisterHotKey(mainWindow, HotkeyId);
    hotkey.registered = false;
}

static bool Held(int virtualKey) { return GetAsyncKeyState(virtualKey) < 0; }

bool UiHotkeyModifiersDown()
{
    return ((hotkey.modifiers & MOD_CONTROL) && Held(VK_CONTROL)) || ((hotkey.modifiers & MOD_ALT) && Held(VK_MENU)) ||
           ((hotkey.modifiers & MOD_SHIFT) && Held(VK_SHIFT)) ||
           ((hotkey.modifiers & MOD_WIN) && (Held(VK_LWIN) || Held(VK_RWIN)));
}

// The key's release reaches the window in front. Where that is another, its state is read instead,
// at once and while it is held, and once more as the window comes in front: the timer runs only then.
// Wine does not mark the key of a combination it takes as a program's key down at all, so there a key
// pressed with another window in front is taken as let go at once.
static void WatchKey()
{
    bool inFront = GetForegroundWindow() == mainWindow;
    if (hotkey.held && !inFront && !Held(hotkey.key))
        hotkey.held = false;
    if (hotkey.held && !inFront)
        SetTimer(mainWindow, KeyTimer, KeyPollMs, nullptr);
    else
        KillTimer(mainWindow, KeyTimer);
}

LRESULT OnKeyTimer()
{
    if (!Held(hotkey.key))
        hotkey.held = false;
    WatchKey();
    return 0;
}

// The modifiers' release is read when one of them is let go while the window is in front: it then has
// the keyboard. Read at other times, another key's release among them, the state is not always the
// keyboard's: Wine marks keys given by another program up whenever a window of another thread is
// activated, with no message, and under load the program read them up at the key's release after a step
// while another process read them held.
void UiWatchModifierRelease(bool watch) { hotkey.watchingModifiers = watch; }

void OnKeyUp(WPARAM virtualKey)
{
    if (virtualKey == hotkey.key)
        hotkey.held = false;
    if (hotkey.watchingModifiers && IsModifier(virtualKey) && !UiHotkeyModifiersDown()) {
        hotkey.watchingModifiers = false;
        Report(EventModifiersReleased, 0);
    }
    WatchKey();
}

// Any program can post WM_HOTKEY, with any id and key data: only the program's own id with its own
// combination, the modifiers in the low word and the key in the high one as the system gives them, is
// the key.
static bool OwnHotkey(WPARAM id, LPARAM keys)
{
    return hotkey.registered && id == HotkeyId && LOWORD(keys) == hotkey.modifiers && HIWORD(keys) == hotkey.key;
}

// The key's messages that waited while the last press was handled, stamped before it had been (within a
// minute: the clock wraps every 49 days), are taken as part of it, so that a flood of them, which another
// program can post, is one press; each of them still has to be taken from the queue, but the press acts
// before they are.
static bool WaitedForLastPress(DWORD stamped)
{
    DWORD before = hotkey.takenUntil - stamped;
    return before - 1 < 60000;
}

// One that comes while the key is held since the last press is a repeat.
LRESULT OnHotkey(WPARAM id, LPARAM keys)
{
    if (!OwnHotkey(id, keys) || WaitedForLastPress(static_cast<DWORD>(GetMessageTime())) || hotkey.held)
        return 0;
    hotkey.held = true;
    WatchKey();
    Report(EventHotkey, 0);
    hotkey.takenUntil = GetTickCount();
    return 0;
}

bool UiMainWindowShown() { return IsWindowVisible(mainWindow); }

// A process that has received its own hotkey, or been allowed by the one started to bring it back, may
// take the foreground.
void UiShowMainWindow()
{
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    SetForegroundWindow(mainWindow);
}

// A control drawn hot under the pointer (a button, the list's heading) has asked to be told when the
// pointer leaves it. Windows tells it once its window hides; Wine, which still finds the control under a
// pointer that rests where it was, keeps asking whether it has left, every 10 ms for a button, for as
// long as the window stays hidden. So the hide tells the control itself and ends the tracking.
static void EndPointerTracking()
{
    TRACKMOUSEEVENT tracking = { sizeof tracking, TME_QUERY, nullptr, 0 };
    if (!TrackMouseEvent(&tracking) || !tracking.hwndTrack || !(tracking.dwFlags & (TME_HOVER | TME_LEAVE)))
        return;
    HWND control = tracking.hwndTrack;
    if (control != mainWindow && !IsChild(mainWindow, control))
        return;
    DWORD tracked = tracking.dwFlags;
    tracking.dwFlags = TME_CANCEL | (tracked & (TME_HOVER | TME_LEAVE | TME_NONCLIENT));
    TrackMouseEvent(&tracking);
    if (tracked & TME_LEAVE)
        SendMessageA(control, tracked & TME_NONCLIENT ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// A hidden window waits without any timer: the pointer's tracking ends, and what is left to find of the
// icons is dropped (a hidden list needs none; the next walk finds them anew).
void UiHideMainWindow()
{
    ShowWindow(mainWindow, SW_HIDE);
    EndPointerTracking();
    DropIcons();
    hotkey.watchingModifiers = false;
    WatchKey();
}

// The activation goes to another thread's window: the main window is left. The program's popup menu
// and message boxes are this thread's own; and under Wine another program that brings the window
// forward can take the activation away and hand it back, the foreground being the window again by the
// time this thread hears of the loss.
LRESULT OnActivateApp(WPARAM active, LPARAM activatedThread)
{
    DWORD thread = GetCurrentThreadId();
    if (!active && static_cast<DWORD>(activatedThread) != thread &&
        GetWindowThreadProcessId(GetForegroundWindow(), nullptr) != thread)
        Report(EventLeft, 0);
    return 0;
}
