// Benchmark driver: starts the fixture host, brindelle.exe, the floor programs and Wine's task manager,
// times them from outside, and prints markdown tables of refresh time, start-up latency and footprint
// on stdout (progress goes to stderr). Figures are medians with [min–max] over interleaved runs, and
// every ratio pairs runs made side by side, so a noisy machine moves both sides together.
// Usage: bench_driver SWITCHER_EXE [quick] [--baseline=EXE]
//   quick: few runs, to try the harness itself; --baseline: also time the refresh of another build of
//   the switcher (the one before a change) against this one, on the same fixture windows.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// What the switcher offers from outside: its main window class, the list control, the refresh command.
static const char SwitcherClass[] = "BrindelleWindow";
static const int SwitcherList = 1;
static const int RefreshCommand = 6;
// The task manager's top-level dialog and its applications list, as seen from outside.
static const char PeerExe[] = "C:\\windows\\system32\\taskmgr.exe";
static const char PeerClass[] = "#32770";
static const int PeerApplicationsList = 1016;

/* windows on the desktop, timed runs */
static const struct { int windows; int runs; } RefreshPlan[] = {
    { 100,  21 },
    { 1000, 11 },
    { 5000, 9 },
};
static const struct { int windows; int runs; } StartupPlan[] = {
    { 20,   9 },
    { 2000, 7 },
};
static const int FootprintWindows = 100, FootprintWarmUp = 100, FootprintRefreshes = 1000;
// The project's goals, printed beside what was measured.
static const double RefreshGoal = 1.5, StartupGoal = 1.2;

static const DWORD ReadyTimeoutMs = 30000;
static const char FixturesReadyEvent[] = "BrindelleBenchFixturesReady";

static std::string benchDir, switcherExe, floorExe, baselineExe, hostExe;
static bool quick;

// ---- measuring ----

static double NowMs()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * now.QuadPart / frequency.QuadPart;
}

struct Summary {
    double median = 0, min = 0, max = 0;
    bool empty = true;
};

static Summary Summarize(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    s.empty = false;
    return s;
}

static std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] > 0 && b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return ratios;
}

// "12.3 [11.9–14.0]" with the given number of decimals.
static std::string Format(const Summary& s, int decimals, const char* suffix = "")
{
    if (s.empty)
        return "—";
    char text[96];
    std::snprintf(text, sizeof text, "%.*f%s [%.*f–%.*f]", decimals, s.median, suffix, decimals, s.min, decimals, s.max);
    return text;
}

static int Runs(int planned) { return quick ? std::min(planned, 3) : planned; }

// ---- processes ----

struct Process {
    PROCESS_INFORMATION info = {};
    bool running = false;
    std::string commandLine;
};

static bool Launch(const std::string& commandLine, Process& process)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    process.commandLine = commandLine;
    process.running = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &process.info) != 0;
    if (!process.running)
        std::fprintf(stderr, "bench: cannot start %s (error %lu)\n", commandLine.c_str(), GetLastError());
    return process.running;
}

static bool Exited(const Process& process) { return WaitForSingleObject(process.info.hProcess, 0) == WAIT_OBJECT_0; }

// Asks the program to close through its window and waits for the process; forces it if it lingers.
static void End(Process& process, HWND window)
{
    if (!process.running)
        return;
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (!window || WaitForSingleObject(process.info.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.info.hProcess, 0);
        WaitForSingleObject(process.info.hProcess, 10000);
    }
    DWORD code = 0;
    // Forced ends give 0; anything else is the program's own (a crash gives an exception code).
    if (GetExitCodeProcess(process.info.hProcess, &code) && code)
        std::fprintf(stderr, "bench: %s ended with code %08lx\n", process.commandLine.c_str(), code);
    CloseHandle(process.info.hThread);
    CloseHandle(process.info.hProcess);
    process.running = false;
}

static std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// ---- fixture windows ----

static bool OpenFixtures(int count, Process& host)
{
    std::fprintf(stderr, "bench: opening %d fixture windows\n", count);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, FixturesReadyEvent);
    ResetEvent(ready);
    bool ok = Launch(Quoted(hostExe) + " mixed " + std::to_string(count) + " " + FixturesReadyEvent, host);
    if (ok) {
        HANDLE waits[] = { ready, host.info.hProcess };
        ok = WaitForMultipleObjects(2, waits, FALSE, 600000) == WAIT_OBJECT_0;
        if (!ok)
            std::fprintf(stderr, "bench: the fixture host did not get ready\n");
    }
    CloseHandle(ready);
    return ok;
}

// The host's windows go with its process.
static void CloseFixtures(Process& host) { End(host, nullptr); }

// The floor of a refresh: the same walk, with the title read the same way, and nothing else.
static int BareWalk()
{
    char title[257];
    int walked = 0;
    for (HWND window = FindWindowA(nullptr, nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        GetWindowTextA(window, title, 256);
        walked++;
    }
    return walked;
}

// The least the listing itself can do: the same walk reading both styles too, as the filter needs them.
static int StyledWalk()
{
    char title[257];
    int walked = 0;
    for (HWND window = FindWindowA(nullptr, nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        volatile LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
        (void)style;
        (void)exStyle;
        GetWindowTextA(window, title, 256);
        walked++;
    }
    return walked;
}

// ---- the programs started ----

enum Subject { FloorProgram, ListingFloor, Switcher, Peer, SubjectCount };

static const struct {
    const char* name;
    const char* windowClass;
} Subjects[] = {
    /* subject                              main window class */
    { "floor (bare window + list-view)",    "BrindelleBenchFloor" },
    { "floor listing (+ bare walk into it)", "BrindelleBenchFloor" },
    { "brindelle.exe",                      SwitcherClass },
    { "peer (Wine taskmgr.exe)",            PeerClass },
};

static std::string CommandLine(Subject subject)
{
    switch (subject) {
    case FloorProgram: return Quoted(floorExe);
    case ListingFloor: return Quoted(floorExe) + " list";
    case Switcher:     return Quoted(switcherExe);
    case Peer:         return Quoted(PeerExe);
    case SubjectCount: break;
    }
    return "";
}

struct ThreadWindowSearch {
    const char* windowClass;
    HWND found;
};

static BOOL CALLBACK MatchThreadWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<ThreadWindowSearch*>(lParam);
    char name[64];
    if (GetWindow(window, GW_OWNER) || !GetClassNameA(window, name, sizeof name) || std::strcmp(name, search->windowClass))
        return TRUE;
    search->found = window;
    return FALSE;
}

// The program's main window among its first thread's top-level windows: one server call, whatever
// the number of windows on the desktop, so the polling does not slow the program it watches.
static HWND MainWindowOf(const Process& process, Subject subject)
{
    ThreadWindowSearch search = { Subjects[subject].windowClass, nullptr };
    EnumThreadWindows(process.info.dwThreadId, MatchThreadWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

static BOOL CALLBACK MatchApplicationsList(HWND window, LPARAM lParam)
{
    char name[32];
    if (GetDlgCtrlID(window) != PeerApplicationsList || !GetClassNameA(window, name, sizeof name) ||
        std::strcmp(name, WC_LISTVIEWA))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = window;
    return FALSE;
}

static HWND ListOf(HWND window, Subject subject)
{
    if (subject != Peer)
        return GetDlgItem(window, SwitcherList);
    HWND list = nullptr;
    EnumChildWindows(window, MatchApplicationsList, reinterpret_cast<LPARAM>(&list));
    return list;
}

// A message to the other program, answered once it pumps messages again; -1 when it does not.
static LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs = 10000)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

// Ready: the floor's list-view answers; the listing floor's and the switcher's list hold items with
// item 0 selected; the task manager's applications list holds items.
static bool Ready(HWND window, Subject subject)
{
    HWND list = ListOf(window, subject);
    if (!list)
        return false;
    LRESULT count = Ask(list, LVM_GETITEMCOUNT, 0, 0);
    switch (subject) {
    case FloorProgram: return count >= 0;
    case ListingFloor:
    case Switcher:     return count > 0 && Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0;
    case Peer:         return count > 0;
    case SubjectCount: break;
    }
    return false;
}

struct Start {
    double shownMs = -1, readyMs = -1;   // from CreateProcess; -1 when not reached
};

// Starts the program (the switcher from another exe, when given) and watches it until it is ready (or
// the deadline); leaves it running.
static Start StartAndWatch(Subject subject, Process& process, HWND& window, const std::string& exe = "")
{
    Start start;
    window = nullptr;
    double begin = NowMs();
    if (!Launch(exe.empty() ? CommandLine(subject) : Quoted(exe), process))
        return start;
    while (NowMs() - begin < ReadyTimeoutMs && !Exited(process)) {
        if (!window)
            window = MainWindowOf(process, subject);
        if (window && start.shownMs < 0 && IsWindowVisible(window))
            start.shownMs = NowMs() - begin;
        if (start.shownMs >= 0 && Ready(window, subject)) {
            start.readyMs = NowMs() - begin;
            break;
        }
        Sleep(1);
    }
    if (start.readyMs < 0)
        std::fprintf(stderr, "bench: %s was not ready within %lu ms\n", Subjects[subject].name, ReadyTimeoutMs);
    return start;
}

// ---- memory ----

struct Memory {
    double privateKb = 0, peakWorkingSetKb = 0;
};

static Memory MemoryOf(const Process& process)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    Memory memory;
    if (GetProcessMemoryInfo(process.info.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
        // Wine leaves PrivateUsage at 0 for another process; its PagefileUsage is the private (anonymous) memory.
        memory.privateKb = (counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage) / 1024.0;
        memory.peakWorkingSetKb = counters.PeakWorkingSetSize / 1024.0;
    }
    return memory;
}

static double FileKb(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return data.nFileSizeLow / 1024.0;
}

// ---- the three benchmarks ----

// The command is answered once the list is rebuilt; its repaint follows, outside the timing, and is
// waited for so that it does not run into the next measurement.
static bool TimedRefresh(HWND window, double& ms)
{
    double begin = NowMs();
    bool answered = Ask(window, WM_COMMAND, MAKEWPARAM(RefreshCommand, 0), 0, 600000) >= 0;
    ms = NowMs() - begin;
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return answered;
}

struct Verdict {
    std::string goal, measured;
    bool met;
};
static std::vector<Verdict> verdicts;

static void BenchRefresh()
{
    std::printf("## Refresh: one list refresh beside bare walks of the same windows\n\n"
                "| Fixture windows | Walked | Listed | Refresh, ms | Refresh, µs/window | Bare walk, ms "
                "| Bare walk, µs/window | Styled walk, ms | Refresh ÷ bare walk | Refresh ÷ styled walk | Runs |\n"
                "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& plan : RefreshPlan) {
        Process host, switcher;
        HWND window = nullptr;
        if (!OpenFixtures(plan.windows, host) || StartAndWatch(Switcher, switcher, window).readyMs < 0) {
            End(switcher, window);
            CloseFixtures(host);
            std::printf("| %d | — | — | could not be run | | | | | | | |\n", plan.windows);
            continue;
        }
        std::fprintf(stderr, "bench: refresh with %d fixture windows\n", plan.windows);
        double ms;
        BareWalk();   // one of each untimed, so all start with warm caches
        StyledWalk();
        TimedRefresh(window, ms);
        std::vector<double> refresh, walk, styled;
        int walked = 0, runs = Runs(plan.runs);
        for (int run = 0; run < runs; run++) {
            // Rotate which goes first, so none always follows another.
            for (int turn = 0; turn < 3; turn++) {
                double begin = NowMs();
                switch ((turn + run) % 3) {
                case 0:
                    walked = BareWalk();
                    walk.push_back(NowMs() - begin);
                    break;
                case 1:
                    StyledWalk();
                    styled.push_back(NowMs() - begin);
                    break;
                case 2:
                    if (TimedRefresh(window, ms))
                        refresh.push_back(ms);
                    break;
                }
            }
        }
        LRESULT listed = Ask(GetDlgItem(window, SwitcherList), LVM_GETITEMCOUNT, 0, 0);
        End(switcher, window);
        CloseFixtures(host);

        Summary r = Summarize(refresh), w = Summarize(walk), sw = Summarize(styled);
        Summary ratio = Summarize(Ratios(refresh, walk)), styledRatio = Summarize(Ratios(refresh, styled));
        std::printf("| %d | %d | %ld | %s | %.1f | %s | %.1f | %s | %s | %s | %d |\n", plan.windows, walked,
                    static_cast<long>(listed), Format(r, 1).c_str(), 1000 * r.median / walked, Format(w, 1).c_str(),
                    1000 * w.median / walked, Format(sw, 1).c_str(), Format(ratio, 2, "×").c_str(),
                    Format(styledRatio, 2, "×").c_str(), runs);
        std::fflush(stdout);
        if (&plan == &RefreshPlan[sizeof RefreshPlan / sizeof RefreshPlan[0] - 1]) {
            char text[96];
            std::snprintf(text, sizeof text, "%.2f× at %d windows (%.2f× the styled walk)", ratio.median, plan.windows,
                          styledRatio.median);
            verdicts.push_back({ "refresh within 1.5× of the bare walk", text, !ratio.empty && ratio.median <= RefreshGoal });
        }
    }
    std::printf("\nRefresh: from sending the refresh command to its answer, the list rebuilt (its repaint, waited for "
                "after each run, is not counted). Bare walk: FindWindowA, then GetWindow and GetWindowTextA on each "
                "window. Styled walk: the same with GetWindowLongA for both styles, the least the filter needs. "
                "µs/window divides the median by the windows walked. Each ratio pairs a refresh with the walks of "
                "its round.\n\n");
}

// The two builds share the single-instance mutex and cannot run side by side: each round starts one
// after the other, in turns, on the same fixture windows, and times one refresh of each after an untimed one.
static void BenchRefreshAgainstBaseline()
{
    std::printf("## Refresh: this exe against the baseline exe\n\n"
                "| Fixture windows | Listed | Listed, baseline | Refresh, ms | Refresh, ms, baseline "
                "| Refresh ÷ baseline's | Runs |\n"
                "|---:|---:|---:|---:|---:|---:|---:|\n");
    const std::string exes[2] = { switcherExe, baselineExe };
    for (const auto& plan : RefreshPlan) {
        Process host;
        if (!OpenFixtures(plan.windows, host)) {
            CloseFixtures(host);
            std::printf("| %d | could not be run | | | | | |\n", plan.windows);
            continue;
        }
        std::fprintf(stderr, "bench: refresh against the baseline with %d fixture windows\n", plan.windows);
        std::vector<double> refresh[2];
        LRESULT listed[2] = { -1, -1 };
        int runs = Runs(plan.runs);
        for (int run = 0; run < runs; run++) {
            double round[2] = { 0, 0 };   // a missing run stays 0 and drops out of ratios and summaries
            for (int turn = 0; turn < 2; turn++) {
                int which = (turn + run) % 2;
                Process process;
                HWND window;
                double ms;
                if (StartAndWatch(Switcher, process, window, exes[which]).readyMs >= 0 && TimedRefresh(window, ms) &&
                    TimedRefresh(window, ms)) {
                    round[which] = ms;
                    listed[which] = Ask(GetDlgItem(window, SwitcherList), LVM_GETITEMCOUNT, 0, 0);
                }
                End(process, window);
            }
            for (int which = 0; which < 2; which++)
                refresh[which].push_back(round[which]);
        }
        CloseFixtures(host);
        Summary ratio = Summarize(Ratios(refresh[0], refresh[1]));
        Summary own[2];
        for (int which = 0; which < 2; which++) {
            std::vector<double> valid = refresh[which];
            valid.erase(std::remove(valid.begin(), valid.end(), 0.0), valid.end());
            own[which] = Summarize(valid);
        }
        std::printf("| %d | %ld | %ld | %s | %s | %s | %d |\n", plan.windows, static_cast<long>(listed[0]),
                    static_cast<long>(listed[1]), Format(own[0], 1).c_str(), Format(own[1], 1).c_str(),
                    Format(ratio, 2, "×").c_str(), runs);
        std::fflush(stdout);
    }
    std::printf("\nThis exe: %s. Baseline: %s. Each ratio pairs the two refreshes of one round.\n\n", switcherExe.c_str(),
                baselineExe.c_str());
}

static void BenchStartup()
{
    std::printf("## Start-up: from CreateProcess to the window shown and its list ready\n\n"
                "| Program | Fixture windows | Shown, ms | Ready, ms | Ready ÷ floor's | Ready ÷ listing floor's | Runs |\n"
                "|---|---:|---:|---:|---:|---:|---:|\n");
    const Subject order[] = { FloorProgram, ListingFloor, Switcher, Peer };
    for (const auto& plan : StartupPlan) {
        Process host;
        if (!OpenFixtures(plan.windows, host)) {
            CloseFixtures(host);
            std::printf("| could not be run | %d | | | | | |\n", plan.windows);
            continue;
        }
        std::fprintf(stderr, "bench: start-up with %d fixture windows\n", plan.windows);
        if (plan.windows >= 1000)
            std::fprintf(stderr, "bench: Wine's taskmgr.exe, the peer, faults as it closes beside thousands of windows: "
                                 "the \"Unhandled page fault\" lines that follow are its own\n");
        std::vector<double> shown[SubjectCount], ready[SubjectCount];
        int runs = Runs(plan.runs);
        for (int run = -1; run < runs; run++) {   // run -1 warms the caches and is not counted
            for (int i = 0; i < SubjectCount; i++) {
                Subject subject = order[(i + run + 1) % SubjectCount];   // rotated, so none always goes first
                Process process;
                HWND window;
                Start start = StartAndWatch(subject, process, window);
                // Closed as a user closes it: ended outright, the peer leaves the desktop busy for the
                // next starts, which then take three times as long.
                End(process, window);
                if (run < 0)
                    continue;
                // Keep the runs paired: a missing moment stays as 0 and drops out of ratios and summaries.
                shown[subject].push_back(start.shownMs > 0 ? start.shownMs : 0);
                ready[subject].push_back(start.readyMs > 0 ? start.readyMs : 0);
            }
        }
        CloseFixtures(host);
        auto valid = [](std::vector<double> v) {
            v.erase(std::remove(v.begin(), v.end(), 0.0), v.end());
            return v;
        };
        for (Subject subject : order) {
            Summary ratio = Summarize(Ratios(ready[subject], ready[FloorProgram]));
            Summary listingRatio = Summarize(Ratios(ready[subject], ready[ListingFloor]));
            int reached = static_cast<int>(valid(ready[subject]).size());
            std::printf("| %s | %d | %s | %s | %s | %s | %d of %d |\n", Subjects[subject].name, plan.windows,
                        Format(Summarize(valid(shown[subject])), 0).c_str(), Format(Summarize(valid(ready[subject])), 0).c_str(),
                        subject == FloorProgram ? "1" : Format(ratio, 2, "×").c_str(),
                        subject == ListingFloor ? "1" : Format(listingRatio, 2, "×").c_str(), reached, runs);
            if (subject == Switcher) {
                char text[96];
                std::snprintf(text, sizeof text, "%.2f× at %d windows (%.2f× the listing floor)", ratio.median,
                              plan.windows, listingRatio.median);
                verdicts.push_back({ "start-up within 1.2× of the floor", text, !ratio.empty && ratio.median <= StartupGoal });
                Summary peer = Summarize(valid(ready[Peer]));
                Summary own = Summarize(valid(ready[Switcher]));
                std::snprintf(text, sizeof text, "%.0f ms against %s at %d windows", own.median,
                              peer.empty ? "never ready" : (std::to_string(static_cast<int>(peer.median)) + " ms").c_str(),
                              plan.windows);
                verdicts.push_back({ "start-up ahead of the peer", text, !own.empty && (peer.empty || own.median < peer.median) });
            }
        }
        std::fflush(stdout);
    }
    std::printf("\nReady: the floor's list-view answers; the listing floor's and brindelle's lists hold items with item 0 "
                "selected; the peer's Applications list holds items. The listing floor fills its list from the bare walk "
                "(titles only, repainting held). Ratios pair the runs of one round.\n\n");
}

static void BenchFootprint()
{
    std::printf("## Footprint (GetProcessMemoryInfo from the driver, %d fixture windows)\n\n"
                "| Program | Exe, KB | Private, KB, started | Peak working set, KB, started "
                "| Private, KB, after %d refreshes | Private, KB, after %d | Peak working set, KB, after %d "
                "| Private growth, KB, %d to %d |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|\n",
                FootprintWindows, FootprintWarmUp, FootprintRefreshes, FootprintRefreshes, FootprintWarmUp,
                FootprintRefreshes);
    Process host;
    if (!OpenFixtures(FootprintWindows, host)) {
        CloseFixtures(host);
        std::printf("| could not be run | | | | | | | |\n\n");
        return;
    }
    std::fprintf(stderr, "bench: footprint\n");
    Process process;
    HWND window;
    if (StartAndWatch(Switcher, process, window).readyMs >= 0) {
        Memory started = MemoryOf(process), warm;
        double ms;
        int done = 0;
        for (int i = 0; i < FootprintRefreshes && TimedRefresh(window, ms); i++)
            if (++done == FootprintWarmUp)
                warm = MemoryOf(process);
        Memory after = MemoryOf(process);
        // The first refreshes may settle the heap; growth that goes on after them is what would be a leak.
        double growth = after.privateKb - warm.privateKb;
        std::printf("| brindelle.exe | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %+.0f |\n", FileKb(switcherExe),
                    started.privateKb, started.peakWorkingSetKb, warm.privateKb, after.privateKb, after.peakWorkingSetKb,
                    growth);
        char text[128];
        std::snprintf(text, sizeof text, "%+.0f KB private from refresh %d to %d (%+.0f KB from start-up), peak working set %+.0f KB",
                      growth, FootprintWarmUp, done, after.privateKb - started.privateKb,
                      after.peakWorkingSetKb - started.peakWorkingSetKb);
        verdicts.push_back({ "no growth over 1,000 refreshes", text, done == FootprintRefreshes && growth <= 0 });
    }
    End(process, window);
    if (StartAndWatch(FloorProgram, process, window).readyMs >= 0) {
        Memory started = MemoryOf(process);
        std::printf("| floor (bare window + list-view) | %.0f | %.0f | %.0f | | | | |\n", FileKb(floorExe), started.privateKb,
                    started.peakWorkingSetKb);
    }
    End(process, window);
    CloseFixtures(host);
    std::printf("\nPrivate: Wine's count of the process's own (anonymous) memory. Growth is counted from refresh %d on, "
                "after the heap has settled.\n\n", FootprintWarmUp);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_driver SWITCHER_EXE [quick] [--baseline=EXE]\n");
        return 2;
    }
    switcherExe = argv[1];
    for (int i = 2; i < argc; i++) {
        if (!std::strcmp(argv[i], "quick"))
            quick = true;
        else if (!std::strncmp(argv[i], "--baseline=", 11))
            baselineExe = argv[i] + 11;
    }
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    benchDir = self;
    benchDir.erase(benchDir.find_last_of("\\/") + 1);
    floorExe = benchDir + "bare_window.exe";
    hostExe = benchDir + "..\\window_host.exe";

    std::printf("# Brindelle benchmarks\n\n");
    BenchRefresh();
    if (!baselineExe.empty())
        BenchRefreshAgainstBaseline();
    BenchStartup();
    BenchFootprint();
    std::printf("## Goals\n\n| Goal | Measured | Met |\n|---|---|---|\n");
    for (const auto& verdict : verdicts)
        std::printf("| %s | %s | %s |\n", verdict.goal.c_str(), verdict.measured.c_str(), verdict.met ? "yes" : "no");
    std::printf("\n");
    return 0;
}
