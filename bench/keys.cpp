// Keys and the resident program's uses: the driver's window in front, keys given with SendInput, the
// program started hidden on its key, called up, timed and hidden again.
#include "bench.h"

// The window in front when the key is pressed: the driver's own, on a thread that pumps its messages (an
// activation waits for the answers of the window it leaves). It counts the presses of the key that reach
// it as plain keys: under Wine the keyboard's state is now and then taken again from the X server, where
// no key is held, between the synthetic presses, and the combination is then no hotkey.
// Beside it, on the same thread, the window used before it, which a tap brings forward.
static struct {
    HWND window, before;
    HANDLE thread;
    volatile LONG plainPresses;
} front;

static LRESULT CALLBACK FrontProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == ResidentKey)
        InterlockedIncrement(&front.plainPresses);
    if (message == WM_DESTROY && window == front.window)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

static bool withWindowUsedBefore;

static DWORD WINAPI FrontThread(void* opened)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FrontProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "BrindelleBenchFront";
    RegisterClassA(&windowClass);   // fails, harmlessly, from the second time on
    if (withWindowUsedBefore)
        front.before = CreateWindowExA(0, windowClass.lpszClassName, "Window used before",
                                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, 250, 250, 300, 200, nullptr, nullptr,
                                       windowClass.hInstance, nullptr);
    front.window = CreateWindowExA(0, windowClass.lpszClassName, "Window in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200,
                                   200, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetEvent(opened);
    MSG message;
    while (front.window && GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}

bool OpenFront(bool windowUsedBefore)
{
    withWindowUsedBefore = windowUsedBefore;
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    front.thread = CreateThread(nullptr, 0, FrontThread, opened, 0, nullptr);
    if (front.thread)
        WaitForSingleObject(opened, INFINITE);
    CloseHandle(opened);
    return front.window && (!windowUsedBefore || front.before);
}

void CloseFront()
{
    if (front.before)
        PostMessageA(front.before, WM_CLOSE, 0, 0);
    if (front.window)
        PostMessageA(front.window, WM_CLOSE, 0, 0);
    if (front.thread) {
        WaitForSingleObject(front.thread, INFINITE);
        CloseHandle(front.thread);
    }
    front.window = front.before = nullptr;
    front.thread = nullptr;
}

void SendKeys(WORD key, bool withModifiers)
{
    std::vector<INPUT> inputs;
    auto add = [&](WORD virtualKey, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (size_t i = 0; withModifiers && i < std::size(ResidentModifiers); i++)
        add(ResidentModifiers[i], false);
    add(key, false);
    add(key, true);
    for (size_t i = std::size(ResidentModifiers); withModifiers && i > 0; i--)
        add(ResidentModifiers[i - 1], true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool MakeForeground(HWND window)
{
    bool made = WaitFor([&] {
        if (GetForegroundWindow() != window)
            SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    }, ReadyTimeoutMs);
    if (!made)
        Say("window %p did not come to the front within %lu ms\n", static_cast<void*>(window), ReadyTimeoutMs);
    return made;
}

// Its window is found, and answers once the key is registered and the loop waits.
bool StartResident(Running& resident, Subject subject)
{
    Process& process = resident.process;
    bool waits = Launch(CommandLine(subject), process) &&
                 WaitFor([&] { return (resident.window = MainWindowOf(process, subject)) || Exited(process); },
                         ReadyTimeoutMs) &&
                 !Exited(process) && WaitForInputIdle(process.info.hProcess, ReadyTimeoutMs) == 0 &&
                 Ask(resident.window, WM_NULL, 0, 0) >= 0 && !IsWindowVisible(resident.window);
    if (!waits) {
        Say("%s did not wait hidden\n", Subjects[subject].name);
        return false;
    }
    resident.list = ListOf(resident.window, subject);
    resident.icons = FindsIcons(resident.window, resident.list);
    return true;
}

// The foreground change that the driver made, handled before the clock starts: a key pressed right
// after it reached the program's key 27 to 40 ms later, and 0.2 ms later once the window in front (and
// the program) had answered a message.
static bool Settled(const Running& resident)
{
    return Ask(front.window, WM_NULL, 0, 0) >= 0 && Ask(resident.window, WM_NULL, 0, 0) >= 0;
}

// Under Wine a synthetic key is now and then lost altogether: once the program has used no CPU time for
// LostKeyMs after a press, with nothing come of it, the key is taken for lost and pressed again.
static const DWORD LostKeyMs = 2000;

// A press that reached the window in front as plain keys, or was lost, is made again, untimed, twice at
// most.
CallUp TimedCallUp(const Running& resident)
{
    CallUp call;
    for (int press = 0; press < 3 && MakeForeground(front.window) && Settled(resident); press++) {
        LONG plain = front.plainPresses;
        double begin = NowMs();
        SendKeys(ResidentKey, true);
        bool calledUp = WaitWhileBusy(resident.process, [&] {
            return front.plainPresses != plain ||
                   (IsWindowVisible(resident.window) && GetForegroundWindow() == resident.window);
        }, LostKeyMs) && front.plainPresses == plain;
        if (calledUp) {
            call.shownMs = NowMs() - begin;
            if (WaitPainted(resident.list, begin))
                call.paintedMs = NowMs() - begin;
            return call;
        }
        if (front.plainPresses == plain && IsWindowVisible(resident.window)) {
            Say("%s was shown but not in front after the key\n", resident.process.commandLine.c_str());
            return call;
        }
        call.pressedAgain++;
    }
    Say("%s was not called up: %d presses were lost or reached the window in front\n",
        resident.process.commandLine.c_str(), call.pressedAgain);
    return call;
}

bool Hide(const Running& resident)
{
    for (int press = 0; press < 3; press++) {
        if (!MakeForeground(resident.window))
            return false;
        SendKeys(VK_ESCAPE, false);
        if (WaitWhileBusy(resident.process, [&] { return !IsWindowVisible(resident.window); }, LostKeyMs))
            return true;
    }
    Say("%s did not hide on Escape, pressed three times\n", resident.process.commandLine.c_str());
    return false;
}

bool UseOnce(const Running& resident, int& pressedAgain)
{
    CallUp call = TimedCallUp(resident);
    pressedAgain += call.pressedAgain;
    return call.paintedMs && (!resident.icons || IconsShownMs(resident.process, resident.window, resident.list)) &&
           Hide(resident);
}

// The window used before is placed right under the one in front, second in the Z order: the first
// listed window other than the one in front. Placed, not activated: two activations in a row among
// 2,000 windows left the driver's thread of windows unanswering under Wine. Under Wine the keys of one
// SendInput reach the program one by one, so that it may see the modifiers still down as it takes the
// key, show its list and switch once they are let go: that counts as switching too, timed the same. A
// list that stays shown ReleaseWatchMs after the tap tells a build that does not switch on release.
static const DWORD ReleaseWatchMs = 2000;

double TimedTap(const Running& resident, bool& shown, int& pressedAgain)
{
    shown = false;
    for (int press = 0; front.before && press < 3 && MakeForeground(front.window) &&
                        SetWindowPos(front.before, front.window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) &&
                        Settled(resident);
         press++) {
        LONG plain = front.plainPresses;
        double begin = NowMs();
        SendKeys(ResidentKey, true);
        bool done = WaitFor([&] {
            return front.plainPresses != plain || GetForegroundWindow() == front.before || IsWindowVisible(resident.window);
        }, ReadyTimeoutMs);
        if (done && IsWindowVisible(resident.window))
            WaitFor([&] { return GetForegroundWindow() == front.before; }, ReleaseWatchMs);
        double ms = NowMs() - begin;
        if (GetForegroundWindow() == front.before && WaitFor([&] { return !IsWindowVisible(resident.window); }, ReadyTimeoutMs))
            return ms;
        if ((shown = IsWindowVisible(resident.window)))
            return 0;
        if (front.plainPresses == plain) {
            Say("%s did not bring the window used before forward within %lu ms of a tap\n",
                resident.process.commandLine.c_str(), ReadyTimeoutMs);
            return 0;
        }
        pressedAgain++;
    }
    return 0;
}
