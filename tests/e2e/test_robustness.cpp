// Faults from outside: hung windows, churn, very many windows, hostile titles, racing instances.
#include "e2e.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>


static std::string HelperPath(const char* name) { return DriverDirectory() + "\\" + name; }

// ---- timing the program's event loop ----

// A thread blocked in ShowWindow on a hung window still answers sent messages while it waits for the
// reply, so a sent WM_NULL does not see that freeze. A posted heartbeat waits in the queue until the
// loop takes it, which a hook DLL inside the program reports at once.
static const char HeartbeatLibraryName[] = "brindelle_e2e_heartbeat.dll";

using Clock = std::chrono::steady_clock;

static DWORD MsSince(Clock::time_point start)
{
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

struct LoopWatch {
    HWND main = nullptr;
    HHOOK hook = nullptr;
    HANDLE thread = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<DWORD> worstMs{0};      // the slowest answered heartbeat
    std::atomic<DWORD> pendingMs{0};    // the age of the heartbeat unanswered when the watch stopped
    std::atomic<int> answered{0};
    LoopWatch() = default;
    LoopWatch(const LoopWatch&) = delete;
    LoopWatch& operator=(const LoopWatch&) = delete;
    ~LoopWatch();
};

static DWORD WINAPI WatchLoop(void* data)
{
    LoopWatch& watch = *static_cast<LoopWatch*>(data);
    const UINT heartbeat = RegisterWindowMessageA("BrindelleE2eHeartbeat");
    const UINT answer = RegisterWindowMessageA("BrindelleE2eHeartbeatAnswer");
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);   // the queue the answers come to
    for (LPARAM sequence = 1; !watch.stop; sequence++) {
        Clock::time_point sent = Clock::now();
        if (!PostMessageA(watch.main, heartbeat, GetCurrentThreadId(), sequence))
            return 0;   // the window is gone
        bool answeredNow = false;
        while (!answeredNow && !watch.stop) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE);
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                answeredNow |= message.message == answer && message.lParam == sequence;
        }
        DWORD took = MsSince(sent);
        if (!answeredNow) {
            watch.pendingMs = took;
            return 0;
        }
        watch.worstMs = std::max(watch.worstMs.load(), took);
        watch.answered++;
        Sleep(5);
    }
    return 0;
}

static void StopWatch(LoopWatch& watch)
{
    watch.stop = true;
    if (watch.thread) {
        WaitForSingleObject(watch.thread, DefaultTimeoutMs);
        CloseHandle(watch.thread);
        watch.thread = nullptr;
    }
    if (watch.hook) {
        UnhookWindowsHookEx(watch.hook);
        watch.hook = nullptr;
    }
}

LoopWatch::~LoopWatch() { StopWatch(*this); }

// Hooks the program's thread and starts timing; returns once heartbeats come back, the slowest so far forgotten.
static testing::AssertionResult WatchLoop(LoopWatch& watch, const Program& program)
{
    static HMODULE library = LoadLibraryA(HelperPath(HeartbeatLibraryName).c_str());
    HOOKPROC hook = library ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, "HeartbeatHook")))
                            : nullptr;
    if (!hook)
        return testing::AssertionFailure() << "cannot load " << HeartbeatLibraryName << " from " << DriverDirectory();
    watch.main = program.main;
    watch.hook = SetWindowsHookExA(WH_GETMESSAGE, hook, library, program.info.dwThreadId);
    if (!watch.hook)
        return testing::AssertionFailure() << "SetWindowsHookExA failed (error " << GetLastError() << ")";
    watch.thread = CreateThread(nullptr, 0, WatchLoop, &watch, 0, nullptr);
    if (!WaitUntil([&] { return watch.answered >= 3; }))
        return testing::AssertionFailure() << "the heartbeat hook never answered from the program";
    watch.worstMs = 0;
    return testing::AssertionSuccess();
}

// The longest the loop did not take its messages: an unanswered heartbeat counts while the program
// still runs; once it has ended, the last one simply had nobody to take it.
static DWORD LongestStall(LoopWatch& watch, const Program& program)
{
    StopWatch(watch);
    return std::max(watch.worstMs.load(), IsRunning(program) ? watch.pendingMs.load() : 0);
}

// ---- work that takes as long as the machine makes it ----

// Work whose length grows with the machine's speed (ten thousand windows opened, a program starting up
// among them, twenty instances started at once) is waited for while it moves, however slowly: until
// done() holds, or its progress has stood still for StandstillMs.
static const DWORD StandstillMs = 30000;
static const DWORD ProgressPollMs = 500;

static bool WaitWhileProgressing(const std::function<bool()>& done, const std::function<uint64_t()>& progress)
{
    uint64_t last = progress();
    Clock::time_point moved = Clock::now();
    while (!WaitUntil(done, ProgressPollMs)) {
        uint64_t now = progress();
        if (now != last) {
            last = now;
            moved = Clock::now();
        } else if (MsSince(moved) >= StandstillMs) {
            return done();
        }
    }
    return true;
}

// The CPU time a thread has used, kernel and user, in 100 ns units: it grows while the thread works.
// A thread's, as Wine reads it from the system; for another process GetProcessTimes gives the caller's.
static uint64_t CpuTimeOf(HANDLE thread)
{
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(thread, &created, &ended, &kernel, &user))
        return 0;
    auto value = [](const FILETIME& time) {
        return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    };
    return value(kernel) + value(user);
}

// Its main thread's, which does the program's work.
static uint64_t CpuTimeOf(const Program& program) { return CpuTimeOf(program.info.hThread); }

static double SecondsSince(Clock::time_point start) { return MsSince(start) / 1000.0; }

// ---- hung windows ----

// A fixture that stops pumping for this long would stall a blocking ShowWindow as long; each case
// watches the program for WatchMs after the action, then releases it.
static const DWORD HangMs = 15000;
static const DWORD WatchMs = 5000;
// The popup's window commands pause the loop for 500 ms by design. A call blocked on the hung window
// shows as the rest of the watch, so the slack can allow for a slow machine and still stay far below it.
static const DWORD PauseMs = 500;
static const DWORD StallSlackMs = 1500;
static_assert(PauseMs + StallSlackMs <= WatchMs / 2, "a blocked call must stand out against the watch");

static const int PopupMinimize = 1, PopupRestore = 2, PopupMaximize = 3, PopupClose = 4;

static testing::AssertionResult PressF5(const Program& program) { return PressKey(program.main, VK_F5); }
static testing::AssertionResult PressEnter(const Program& program) { return PressKey(program.main, VK_RETURN); }
static testing::AssertionResult ClickMinimizeAll(const Program& program) { return ClickControl(program, MinimizeAllId); }
static testing::AssertionResult PopupMinimizeItem(const Program& p) { return ChooseFromPopupMenu(p, PopupMinimize); }
static testing::AssertionResult PopupRestoreItem(const Program& p) { return ChooseFromPopupMenu(p, PopupRestore); }
static testing::AssertionResult PopupMaximizeItem(const Program& p) { return ChooseFromPopupMenu(p, PopupMaximize); }
static testing::AssertionResult PopupCloseItem(const Program& p) { return ChooseFromPopupMenu(p, PopupClose); }

// What the action did to the fixture once it pumps again.
static bool Listed(const Fixture& f, const Program& p) { return IndexOf(ListItems(Control(p, ListId)), f.window) >= 0; }
static bool Foreground(const Fixture& f, const Program&) { return GetForegroundWindow() == f.window && !IsIconic(f.window); }
static bool Minimized(const Fixture& f, const Program&) { return IsIconic(f.window) != 0; }
static bool Restored(const Fixture& f, const Program&) { return !IsIconic(f.window) && !IsZoomed(f.window); }
static bool Maximized(const Fixture& f, const Program&) { return IsZoomed(f.window) != 0; }
static bool Closed(const Fixture& f, const Program&) { return f.closeRequests > 0 && FixtureGone(f); }

struct HungCase {
    const char* name;
    int fixtureShow;
    testing::AssertionResult (*act)(const Program& program);
    DWORD pauseMs;
    bool ends;
    bool (*reached)(const Fixture& fixture, const Program& program);
    const char* expected;
};

static const HungCase HungCases[] = {
    /* name               fixture shown     action              pause    ends   after release  expected */
    { "Refresh",          SW_SHOWNORMAL,    PressF5,            0,       false, Listed,        "listed" },
    { "Switch",           SW_SHOWNORMAL,    PressEnter,         0,       true,  Foreground,    "the foreground window" },
    { "SwitchToMinimized", SW_MINIMIZE,     PressEnter,         0,       true,  Foreground,    "restored and the foreground window" },
    { "PopupMinimize",    SW_SHOWNORMAL,    PopupMinimizeItem,  PauseMs, false, Minimized,     "minimized" },
    { "PopupRestore",     SW_SHOWMAXIMIZED, PopupRestoreItem,   PauseMs, false, Restored,      "restored" },
    { "PopupMaximize",    SW_SHOWNORMAL,    PopupMaximizeItem,  PauseMs, false, Maximized,     "maximized" },
    { "PopupClose",       SW_SHOWNORMAL,    PopupCloseItem,     PauseMs, false, Closed,        "closed" },
    { "MinimizeAll",      SW_SHOWNORMAL,    ClickMinimizeAll,   0,       true,  Minimized,     "minimized" },
};

static void PrintTo(const HungCase& row, std::ostream* out) { *out << row.name; }

class HungWindows : public testing::TestWithParam<HungCase> {};

TEST_P(HungWindows, ProgramKeepsTakingMessagesAndTheRequestArrivesOnRelease)
{
    const HungCase& row = GetParam();
    Fixture fixture;
    FixtureOptions options;
    options.title = "Fixture that hangs";
    options.show = row.fixtureShow;
    ASSERT_TRUE(OpenFixture(fixture, options));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(SelectWindow(program, fixture.window));

    ASSERT_TRUE(HangFixture(fixture, HangMs));
    LoopWatch watch;
    ASSERT_TRUE(WatchLoop(watch, program));
    ASSERT_TRUE(row.act(program));
    Clock::time_point acted = Clock::now();
    WaitUntil([&] { return row.ends && !IsRunning(program); }, WatchMs - std::min(WatchMs, MsSince(acted)));
    DWORD stall = LongestStall(watch, program);
    std::printf("[ stall    ] %s: %lu ms\n", row.name, static_cast<unsigned long>(stall));
    EXPECT_LE(stall, row.pauseMs + StallSlackMs)
        << "the event loop stood still for " << stall << " ms with a hung window in the list (allowed: "
        << row.pauseMs << " ms of pause + " << StallSlackMs << " ms)";
    if (row.ends) {
        // Read in this order, a fixture still hung after the end was hung at it.
        bool ended = false, hungAtEnd = false;
        WaitUntil([&] {
            ended = !IsRunning(program);
            hungAtEnd = fixture.hung;
            return ended || !hungAtEnd;
        }, HangMs);
        EXPECT_TRUE(ended && hungAtEnd)
            << "the action should end the program while the fixture still hangs; it "
            << (ended ? "ended only once the fixture pumped again" : "still ran when the fixture pumped again");
    }

    ReleaseFixture(fixture);
    EXPECT_TRUE(WaitUntil([&] { return row.reached(fixture, program); }))
        << "after its release the fixture should be " << row.expected << "; minimized " << IsIconic(fixture.window)
        << ", maximized " << IsZoomed(fixture.window) << ", foreground " << (GetForegroundWindow() == fixture.window)
        << ", close requests " << fixture.closeRequests;
    if (row.ends) {
        EXPECT_TRUE(EndedCleanly(program));
    } else {
        ASSERT_TRUE(IsRunning(program)) << "the program ended";
        ASSERT_TRUE(PressKey(program.main, VK_ESCAPE)) << "the program no longer takes the foreground";
        EXPECT_TRUE(EndedCleanly(program)) << "the program no longer ends on Escape";
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, HungWindows, testing::ValuesIn(HungCases),
                         [](const testing::TestParamInfo<HungCase>& info) { return std::string(info.param.name); });

TEST(InstanceRace, SecondStartedDuringThePopupPauseEndsAndLeavesTheFirstAnswering)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture that hangs" }));
    Program first;
    ASSERT_TRUE(LaunchReady(first));
    ASSERT_TRUE(SelectWindow(first, fixture.window));
    Program second;
    LaunchOptions suspended;
    suspended.suspended = true;
    ASSERT_TRUE(Launch(second, suspended));

    ASSERT_TRUE(HangFixture(fixture, HangMs));
    LoopWatch watch;
    ASSERT_TRUE(WatchLoop(watch, first));
    ASSERT_TRUE(ChooseFromPopupMenu(first, PopupMinimize));
    // The first instance now sleeps through its pause while the second looks for it.
    Clock::time_point resumed = Clock::now();
    ResumeThread(second.info.hThread);
    EXPECT_TRUE(WaitForExit(second, 0)) << "the second instance, started while the first was busy";
    DWORD secondMs = MsSince(resumed);
    WaitUntil([] { return false; }, WatchMs - std::min(WatchMs, secondMs));
    DWORD stall = LongestStall(watch, first);
    std::printf("[ stall    ] first instance: %lu ms\n", static_cast<unsigned long>(stall));
    EXPECT_LE(stall, PauseMs + StallSlackMs) << "the first instance's loop stood still for " << stall
                                             << " ms (the second instance ran for " << secondMs << " ms)";

    ReleaseFixture(fixture);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(fixture.window) != 0; })) << "the popup's minimize never arrived";
    ASSERT_TRUE(IsRunning(first));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(first.main) && !IsIconic(first.main); }))
        << "the first instance's window: visible " << IsWindowVisible(first.main) << ", minimized "
        << IsIconic(first.main);
    EXPECT_EQ(TopLevelWindows(first.info.dwProcessId, MainWindowClass).size(), 1u);
    ASSERT_TRUE(PressKey(first.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(first));
}

// ---- a process of windows ----

static const char HostClass[] = "BrindelleE2eHost";   // the window class of every host window

static testing::AssertionResult LaunchHost(Program& host, const std::string& parameters)
{
    LaunchOptions options;
    options.exePath = DriverDirectory() + "\\..\\..\\window_host.exe";
    options.parameters = parameters;
    return Launch(host, options);
}

// The container's buttons, which are children all along (the wanderer is one only now and then).
static BOOL CALLBACK AddChildButton(HWND window, LPARAM handles)
{
    if (ClassOf(window) == "Button")
        reinterpret_cast<std::set<uint32_t>*>(handles)->insert(HandleOf(window));
    return TRUE;
}

// Refreshes one at a time, each sent so that it returns once the list is rebuilt, and checks every list:
// the stable fixtures all in it, nothing in it twice or with the handle 0, no child window of the host
// in it. Stops at the first list that fails. Counts the labels that begin with the prefix, over all.
static size_t RefreshAndCheck(Program& program, const std::vector<HWND>& stable, const std::set<uint32_t>& children,
                              int refreshes, const std::string& prefix = "")
{
    HWND list = Control(program, ListId);
    size_t prefixed = 0;
    for (int refresh = 1; refresh <= refreshes; refresh++) {
        DWORD_PTR ignored;
        if (!SendMessageTimeoutA(program.main, WM_COMMAND, RefreshCommand, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs,
                                 &ignored)) {
            ADD_FAILURE() << "refresh " << refresh << " was not answered; running " << IsRunning(program);
            return prefixed;
        }
        std::vector<ListItem> items = ListItems(list);
        std::string faults;
        std::set<uint32_t> handles;
        for (const ListItem& item : items) {
            if (!item.data || !handles.insert(item.data).second || children.count(item.data))
                faults += " [" + item.text + "] " + Hex(item.data) + (item.data ? "" : " (0)") +
                          (children.count(item.data) ? " a child window;" : " listed twice;");
            prefixed += !prefix.empty() && item.text.compare(0, prefix.size(), prefix) == 0;
        }
        for (HWND window : stable)
            if (IndexOf(items, window) < 0)
                faults += " [" + WindowText(window) + "] missing;";
        if (!faults.empty()) {
            ADD_FAILURE() << "refresh " << refresh << " of " << refreshes << ":" << faults << " the list: " << Labels(items);
            return prefixed;
        }
    }
    return prefixed;
}

// Windows that stay as they are while the desktop changes around them: every refresh must list them.
template <size_t N>
static testing::AssertionResult OpenStableFixtures(Fixture (&fixtures)[N], std::vector<HWND>& windows)
{
    for (Fixture& fixture : fixtures) {
        testing::AssertionResult opened = OpenFixture(fixture, { "Stable fixture " + std::to_string(windows.size()) });
        if (!opened)
            return opened;
        windows.push_back(fixture.window);
    }
    return testing::AssertionSuccess();
}

TEST(Reparenting, AWindowMovedInAndOutOfAnotherNeverLeadsTheWalkAmongItsChildren)
{
    Fixture stable[5];
    std::vector<HWND> stableWindows;
    ASSERT_TRUE(OpenStableFixtures(stable, stableWindows));
    // Started first: the host's moves take the activation now and then, which start-up waits for.
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    Program host;
    ASSERT_TRUE(LaunchHost(host, "reparent"));
    HWND container = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND window : TopLevelWindows(host.info.dwProcessId, HostClass))
            if (WindowText(window) == "Reparent container")
                container = window;
        return container != nullptr;
    })) << "the host opened no container";
    std::set<uint32_t> children;
    ASSERT_TRUE(WaitUntil([&] {
        children.clear();
        EnumChildWindows(container, AddChildButton, reinterpret_cast<LPARAM>(&children));
        return children.size() >= 8;
    })) << "the container holds " << children.size() << " buttons";
    RefreshAndCheck(program, stableWindows, children, 1000);
    ASSERT_TRUE(IsRunning(host)) << "the host ended early";
    EndProgram(host);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

TEST(Churn, TwoHundredRefreshesWhileWindowsComeAndGoListEveryStableWindow)
{
    Fixture stable[10];
    std::vector<HWND> stableWindows;
    ASSERT_TRUE(OpenStableFixtures(stable, stableWindows));
    Program host;
    ASSERT_TRUE(LaunchHost(host, "churn"));
    ASSERT_TRUE(WaitUntil([&] { return TopLevelWindows(host.info.dwProcessId).size() >= 10; }))
        << "the churning host opened no windows";
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    EXPECT_GT(RefreshAndCheck(program, stableWindows, {}, 200, "Churn "), 0u) << "no refresh met a churning window";
    ASSERT_TRUE(IsRunning(host)) << "the churning host ended early";
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// Wine 8 keeps one table of window-manager handles for the whole desktop: in a trial, windows with a
// system menu (which take several handles each) exhausted it near 8,000 and took the desktop process
// down with them; windows without one reached 12,000. How fast they are created depends on the machine:
// the 10,000 took 75 s on two idle cores, and more than 110 s on fifteen.
static const int ManyWindowCount = 10000;
static const char ManyOpenedName[] = "BrindelleE2eManyWindowsOpened";   // the host's count, shared with it

// A count that another process keeps in memory shared by name.
struct SharedCount {
    HANDLE mapping = nullptr;
    const volatile LONG* value = nullptr;
    SharedCount() = default;
    SharedCount(const SharedCount&) = delete;
    SharedCount& operator=(const SharedCount&) = delete;
    ~SharedCount()
    {
        if (value)
            UnmapViewOfFile(const_cast<LONG*>(value));
        if (mapping)
            CloseHandle(mapping);
    }
};

static testing::AssertionResult ShareCount(SharedCount& count, const char* name)
{
    count.mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name);
    if (count.mapping)
        count.value = static_cast<const volatile LONG*>(MapViewOfFile(count.mapping, FILE_MAP_READ, 0, 0, sizeof(LONG)));
    if (!count.value)
        return testing::AssertionFailure() << "cannot share the count " << name << " (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

// The program's main window, found by its class alone: a walk of every window at each poll would
// slow the desktop that the program is walking.
static bool MainWindowShown(const Program& program)
{
    HWND main = FindWindowA(MainWindowClass, nullptr);
    return main && ProcessOf(main) == program.info.dwProcessId && IsWindowVisible(main);
}

// A desktop is calm again once windows open fast on every try for CalmSpanMs on end.
static const DWORD CalmSpanMs = 3000;

// An ordinary window, opened and shown as a fixture is: how long it takes shows how busy the desktop is.
static DWORD ProbeMs()
{
    Clock::time_point start = Clock::now();
    HWND probe = CreateWindowExA(0, "STATIC", "Desktop probe", WS_OVERLAPPEDWINDOW, 60, 60, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    ShowWindow(probe, SW_SHOWNORMAL);
    DestroyWindow(probe);
    return MsSince(start);
}

TEST(ManyWindows, TenThousandAreListedAndTheLastIsSwitchedTo)
{
    // A calm desktop opens a window within 200 ms, or within four times as long as it took here before
    // the host began (the fastest of three).
    const DWORD probeBeforeMs = std::min({ ProbeMs(), ProbeMs(), ProbeMs() });
    const DWORD calmMs = std::max<DWORD>(200, 4 * probeBeforeMs);
    SharedCount opened;
    ASSERT_TRUE(ShareCount(opened, ManyOpenedName));
    Program host;
    Clock::time_point hostStarted = Clock::now();
    ASSERT_TRUE(LaunchHost(host, "many " + std::to_string(ManyWindowCount)));
    bool allOpened = WaitWhileProgressing([&] { return *opened.value == ManyWindowCount || !IsRunning(host); },
                                          [&] { return static_cast<uint64_t>(*opened.value); });
    double openSeconds = SecondsSince(hostStarted);
    std::printf("[ windows  ] %ld opened in %.1f s, %.0f a second\n", static_cast<long>(*opened.value), openSeconds,
                *opened.value / openSeconds);
    ASSERT_TRUE(allOpened && IsRunning(host))
        << "the host " << (IsRunning(host) ? "stopped opening windows for " + std::to_string(StandstillMs) + " ms"
                                           : std::string("ended"))
        << " at " << *opened.value << " of its " << ManyWindowCount << " windows";

    // Start-up walks and lists them all: waited for while the program's CPU time still grows.
    Program program;
    Clock::time_point launched = Clock::now();
    ASSERT_TRUE(Launch(program));
    bool started = WaitWhileProgressing([&] {
        return !IsRunning(program) || (MainWindowShown(program) && WaitForInputIdle(program.info.hProcess, 0) == 0);
    }, [&] { return CpuTimeOf(program); });
    std::printf("[ start-up ] %s after %.1f s, %.1f s of CPU\n", started ? "ready" : "waited for", SecondsSince(launched),
                CpuTimeOf(program) / 1e7);
    ASSERT_TRUE(started && IsRunning(program))
        << "the program " << (IsRunning(program) ? "stood still for " + std::to_string(StandstillMs) + " ms"
                                                 : std::string("ended"))
        << " during start-up; main window shown " << MainWindowShown(program);
    ASSERT_TRUE(WaitUntilReady(program));
    HWND list = Control(program, ListId);
    std::vector<ListItem> items = ListItems(list);
    std::set<uint32_t> handles;
    size_t hosted = 0;
    for (const ListItem& item : items) {
        handles.insert(item.data);
        hosted += ProcessOf(reinterpret_cast<HWND>(static_cast<uintptr_t>(item.data))) == host.info.dwProcessId &&
                  item.text.compare(0, 5, "Many ") == 0;
    }
    EXPECT_EQ(hosted, static_cast<size_t>(ManyWindowCount)) << "host windows listed, among " << items.size() << " items";
    EXPECT_EQ(handles.size(), items.size()) << "a handle is listed twice";
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(ListSelectedIndex(list), 0);
    // The list is rebuilt with its repainting held: its scroll bar must still be there.
    EXPECT_TRUE(StyleOf(list) & WS_VSCROLL) << "no vertical scroll bar beside " << items.size() << " items";

    // The host's first window is the lowest of them, the last item unless something lies below.
    ASSERT_TRUE(PressKey(program.main, VK_END));
    int last = static_cast<int>(items.size()) - 1;
    ASSERT_TRUE(WaitUntil([&] { return ListSelectedIndex(list) == last; }))
        << "End selected item " << ListSelectedIndex(list) << ", not " << last;
    HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(items[last].data));
    ASSERT_TRUE(PressKey(program.main, VK_RETURN));
    EXPECT_TRUE(WaitWhileProgressing([&] { return !IsRunning(program); }, [&] { return CpuTimeOf(program); }))
        << "the program stood still for " << StandstillMs << " ms after Enter without ending";
    EXPECT_TRUE(EndedCleanly(program));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == target; }))
        << "expected [" << items[last].text << "] in the foreground, found [" << WindowText(GetForegroundWindow()) << "]";
    // The desktop takes a while to tear the windows down, as long as the machine makes it, and the next
    // case wants it calm again: the host's windows gone while the desktop's own thread still works,
    // then windows opening fast again while the probes keep getting faster. The work that the host's
    // end sets off can begin a moment after it (a probe at once came back in 37 ms, the next one took
    // 11 s): calm is every probe fast for CalmSpanMs on end.
    DWORD desktopThread = GetWindowThreadProcessId(GetDesktopWindow(), nullptr);
    HANDLE desktop = OpenThread(THREAD_QUERY_INFORMATION, FALSE, desktopThread);
    Clock::time_point ended = Clock::now();
    EndProgram(host);
    EXPECT_TRUE(WaitWhileProgressing([] { return !FindWindowA(HostClass, nullptr); },
                                     [&] { return CpuTimeOf(desktop); }))
        << "the host's windows outlived it";
    if (desktop)
        CloseHandle(desktop);
    DWORD probeMs = 0, fastestMs = MAXDWORD, slowestMs = 0;
    Clock::time_point fastSince = Clock::now();
    auto calm = [&] {
        probeMs = ProbeMs();
        fastestMs = std::min(fastestMs, probeMs);
        slowestMs = std::max(slowestMs, probeMs);
        if (probeMs > calmMs)
            fastSince = Clock::now();
        return MsSince(fastSince) >= CalmSpanMs;
    };
    EXPECT_TRUE(WaitWhileProgressing(calm, [&] { return fastestMs; }))
        << "the desktop did not calm down after the host ended: the last window took " << probeMs
        << " ms to open, the fastest " << fastestMs << " ms, and calm is " << calmMs << " ms for " << CalmSpanMs
        << " ms on end";
    std::printf("[ desktop  ] calm %.1f s after the host ended (the slowest window opened in %lu ms, before the host"
                " %lu ms)\n", SecondsSince(ended), static_cast<unsigned long>(slowestMs),
                static_cast<unsigned long>(probeBeforeMs));
}

// ---- hostile titles ----

static std::string EveryByte(int first, int last)
{
    std::string bytes;
    for (int value = first; value <= last; value++)
        bytes += static_cast<char>(value);
    return bytes;
}

static const struct {
    const char* name;
    std::string title;
    std::string label;   // only spaces trimmed, after the cut to 255 bytes
} TitleCases[] = {
    /* name                           title                                                label */
    { "every byte 1-255",             EveryByte(1, 255),                                   EveryByte(1, 255) },
    { "every byte after spaces, cut", "   " + EveryByte(1, 255),                           EveryByte(1, 252) },
    { "255 characters",               std::string(255, 'a'),                               std::string(255, 'a') },
    { "300 characters",               std::string(300, 'b'),                               std::string(255, 'b') },
    { "cut just after a space",       std::string(254, 'c') + " " + std::string(45, 'd'),  std::string(254, 'c') },
    { "line feeds",                   "\nFirst line\nSecond line\n",                       "\nFirst line\nSecond line\n" },
    { "carriage returns",             "\r\nCR LF inside\r\n",                              "\r\nCR LF inside\r\n" },
    { "tabs and spaces",              " \t Tabbed \t ",                                    "\t Tabbed \t" },
    { "other blanks stay",            "\xA0 no-break spaces \xA0",                         "\xA0 no-break spaces \xA0" },
    { "spaces only",                  "    ",                                              "" },
};

TEST(HostileTitles, LabelsKeepEveryByteTrimOnlySpacesAndStopAt255)
{
    std::vector<std::unique_ptr<Fixture>> fixtures;
    for (const auto& row : TitleCases) {
        fixtures.push_back(std::make_unique<Fixture>());
        FixtureOptions options;
        options.title = row.title;
        ASSERT_TRUE(OpenFixture(*fixtures.back(), options)) << row.name;
        // The window itself keeps every byte; what the program reads of it is the question.
        ASSERT_EQ(testing::PrintToString(WindowText(fixtures.back()->window)), testing::PrintToString(row.title))
            << row.name << ": the fixture's own title";
    }
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    std::vector<ListItem> items = ListItems(Control(program, ListId));
    for (size_t i = 0; i < fixtures.size(); i++) {
        SCOPED_TRACE(TitleCases[i].name);
        int index = IndexOf(items, fixtures[i]->window);
        ASSERT_GE(index, 0) << "the fixture is not listed among " << items.size() << " items";
        EXPECT_EQ(testing::PrintToString(items[index].text), testing::PrintToString(TitleCases[i].label));
    }
    ASSERT_TRUE(IsRunning(program));
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// ---- racing instances ----

TEST(InstanceRace, TwentyStartedTogetherLeaveOneMainWindow)
{
    const int count = 20;
    Program programs[count];
    LaunchOptions suspended;
    suspended.suspended = true;
    for (Program& program : programs)
        ASSERT_TRUE(Launch(program, suspended));
    Clock::time_point resumed = Clock::now();
    for (Program& program : programs)
        ResumeThread(program.info.hThread);

    // Every process either ends or shows its main window; only one may do the latter.
    auto settled = [&] {
        int ended = 0, shown = 0;
        for (Program& program : programs) {
            ended += !IsRunning(program);
            for (HWND main : TopLevelWindows(program.info.dwProcessId, MainWindowClass))
                shown += IsWindowVisible(main) != 0;
        }
        return ended == count - 1 && shown == 1;
    };
    // Twenty Wine processes starting at once take as long as the machine makes them: followed by the
    // CPU time they use.
    auto work = [&] {
        uint64_t total = 0;
        for (Program& program : programs)
            total += CpuTimeOf(program);
        return total;
    };
    EXPECT_TRUE(WaitWhileProgressing(settled, work))
        << "expected " << count - 1 << " processes ended and one main window shown; they stood still for "
        << StandstillMs << " ms";
    std::printf("[ settled  ] %.1f s after the start, %.1f s of CPU\n", SecondsSince(resumed), work() / 1e7);
    Program* survivor = nullptr;
    size_t mainWindows = 0;
    for (Program& program : programs) {
        mainWindows += TopLevelWindows(program.info.dwProcessId, MainWindowClass).size();
        if (IsRunning(program)) {
            EXPECT_EQ(survivor, nullptr) << "processes " << survivor->info.dwProcessId << " and "
                                         << program.info.dwProcessId << " both still run";
            survivor = &program;
        } else {
            EXPECT_TRUE(WaitForExit(program, 0, 0));
        }
    }
    EXPECT_EQ(mainWindows, 1u) << "main windows among the " << count << " processes";
    ASSERT_NE(survivor, nullptr) << "no instance kept running";
    ASSERT_TRUE(WaitUntilReady(*survivor));
    ASSERT_TRUE(PressKey(survivor->main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(*survivor));
}

// ---- a hung program's icon ----

// Its thread suspended, the program answers nothing at all. Under Wine WM_GETICON to another process
// fails at once, so the worker's timeout is not seen here; the icon comes from the program's file, which
// needs nothing of its thread, and the loop keeps taking its messages meanwhile.
TEST(HungProgram, ItsRowShowsItsFilesIconAndTheLoopNeverWaitsForIt)
{
    ExeCopy exe;
    ASSERT_TRUE(MakeIconProgram(exe, "brindelle_icons_hung.exe", RGB(220, 20, 20)));
    Program host;
    ASSERT_TRUE(OpenIconHost(host, exe, 3));
    ASSERT_NE(SuspendThread(host.info.hThread), static_cast<DWORD>(-1)) << "cannot suspend the host";
    Fixture selected;
    ASSERT_TRUE(OpenFixture(selected, { "Fixture selected" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    LoopWatch watch;
    ASSERT_TRUE(WatchLoop(watch, program));
    for (int refresh = 0; refresh < 5; refresh++) {
        ASSERT_TRUE(PressF5(program));
        ASSERT_TRUE(WaitForListPainted(program));
    }
    ASSERT_TRUE(WaitForIcons(program));
    DWORD stall = LongestStall(watch, program);
    std::printf("[ stall    ] refreshes with a hung program listed: %lu ms\n", static_cast<unsigned long>(stall));
    EXPECT_LE(stall, StallSlackMs) << "the event loop stood still for " << stall << " ms";
    HWND list = Control(program, ListId);
    ASSERT_TRUE(MakeForeground(program.main));
    ASSERT_TRUE(WaitForListPainted(program));
    std::vector<ListItem> items = ListItems(list);
    for (HWND window : TopLevelWindows(host.info.dwProcessId, HostClass)) {
        int index = IndexOf(items, window);
        ASSERT_GE(index, 1) << "[" << WindowText(window) << "] is not listed, or selected";
        ShownIcon icon;
        ASSERT_TRUE(ReadItemIcon(list, index, icon));
        EXPECT_TRUE(AllOfColour(icon, RGB(220, 20, 20))) << "item " << index;
    }
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
    ResumeThread(host.info.hThread);
}
