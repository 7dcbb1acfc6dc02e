// Benchmark driver: starts the fixture programs, brindelle.exe, the floor programs and Wine's task
// manager, times them from outside, and prints markdown tables of refresh time, start-up latency, the
// resident key, the icons, typing and footprint on stdout (progress goes to stderr). Figures are medians
// with [min–max] over interleaved runs, and every ratio pairs runs made side by side, so a noisy machine
// moves both sides together.
// Usage: bench_driver SWITCHER_EXE [quick] [--baseline=EXE] [--walk=snapshot] [--only=BENCHMARKS]
//        [--windows=COUNTS]
//   quick: few runs, to try the harness itself; --baseline: also time the refresh and start-up of another
//   build of the switcher (the one before a change) against this one, on the same fixture windows;
//   --walk=snapshot: the walks and the floors take the windows from one EnumWindows and read titles with
//   GetWindowTextW, instead of the GetWindow chain with GetWindowTextA (the full floor always walks its two
//   EnumWindows snapshots); --only: some of refresh, startup, typing, resident and footprint, joined by
//   commas, alone (the report's other tables stay empty); --windows: only the desktops of these numbers
//   of shown windows, joined by commas (say 20,300).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

// What the switcher offers from outside: its main window class, the list control, the refresh command.
static const char SwitcherClass[] = "BrindelleWindow";
static const int SwitcherList = 1;
static const int RefreshCommand = 6;
// The floors (bench/floor.cpp) show the same list, as control 1, and list again on any WM_COMMAND.
static const char FloorClass[] = "BrindelleBenchFloor";
// The task manager's top-level dialog and its applications list, as seen from outside.
static const char PeerExe[] = "C:\\windows\\system32\\taskmgr.exe";
static const char PeerClass[] = "#32770";
static const int PeerApplicationsList = 1016;

// Real desktops keep a few hundred hidden windows beside the shown ones; the rows with them show what
// reading the extended style only where the style can pass is worth.
static const int HiddenBeside = 300;

/* shown windows, hidden beside them, refresh rounds, start-up rounds, typing rounds, resident rounds, footprint (0: not on this desktop) */
static const struct Plan {
    int windows, hidden, refreshRuns, startupRuns, typingRuns, residentRuns;
    bool footprint;
} Plans[] = {
    { 20,   0,            21, 9, 0,  9, false },
    { 20,   HiddenBeside, 0,  9, 0,  0, false },
    { 100,  0,            21, 0, 21, 0, true },
    { 100,  HiddenBeside, 21, 0, 0,  0, false },
    { 300,  0,            0,  9, 0,  0, false },
    { 1000, 0,            11, 0, 0,  0, false },
    { 1000, HiddenBeside, 11, 0, 0,  0, false },
    { 2000, 0,            11, 7, 11, 7, false },
    { 2000, HiddenBeside, 0,  7, 0,  0, false },
    { 5000, 0,            9,  5, 0,  0, false },
};
static const int FootprintWarmUp = 100, FootprintRefreshes = 1000;
// The resident program's memory: the least private bytes of the first cycles against the least of the
// last ones, since a hidden window may hold its drawing surface's block (about 1 MB) for some cycles.
static const int ResidentCycles = 1000, ResidentFirstCycles = 10, ResidentLastCycles = 100;
// The project's goals, printed beside what was measured; each is judged on the desktops without hidden
// windows, against the full floor, which does all that a correct refresh must and nothing more.
static const double RefreshGoal = 1.1, StartupGoal = 1.05;
static const int RefreshGoalWindows[] = { 20, 1000, 5000 }, StartupGoalWindows[] = { 20, 2000 };
// The icons are found after the paint: the refresh and the start-up to the painted list stay within 2 %
// of the baseline's (the build before them), paired in the same rounds.
static const double BaselineGoal = 1.02;
static const int BaselineGoalWindows[] = { 20, 2000 };
// A key that leaves one window narrows the list within one frame at 60 Hz, also while icons arrive.
static const double TypingGoalMs = 16.0;
static const int TypingGoalWindows[] = { 2000 };
// The resident key: a painted list within the F5 refresh's time (a tenth more for showing the window),
// and at 20 windows within a quarter of a cold start's; its memory flat over the cycles.
static const double ResidentGoal = 1.1, ResidentColdStartGoal = 0.25, ResidentGrowthGoalKb = 256;
static const int ResidentGoalWindows[] = { 20, 2000 }, ResidentColdStartGoalWindows[] = { 20 };

static const DWORD ReadyTimeoutMs = 30000;
// Finding icons and opening fixture windows take as long as the machine makes them: each is followed
// while its process uses CPU time, read every BusyCheckMs, and given up after IconStallMs without for
// the icons, ReadyTimeoutMs for the windows.
static const DWORD IconStallMs = 10000, BusyCheckMs = 500;
static const char FixturesReadyEvent[] = "BrindelleBenchFixturesReady";
// Each desktop's windows are shared out among this many fixture programs, copies of one window host
// with an icon in its file, opened side by side: each walk reads that many files' icons.
static const int FixturePrograms = 8;

static std::string benchDir, switcherExe, floorExe, baselineExe, iconHostExe;
static bool quick, snapshotWalk;
static std::vector<std::string> only;   // the benchmarks chosen: refresh, startup, typing, resident, footprint; all when empty
static std::vector<int> desktops;       // the numbers of shown windows of the desktops chosen; all when empty
static bool Chosen(const char* benchmark) { return only.empty() || std::find(only.begin(), only.end(), benchmark) != only.end(); }
static bool Chosen(const Plan& plan)
{
    return desktops.empty() || std::find(desktops.begin(), desktops.end(), plan.windows) != desktops.end();
}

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

// A run that did not happen is kept as 0, so that runs stay paired; it counts nowhere.
static std::vector<double> Valid(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), 0.0), values.end());
    return values;
}

static Summary Summarize(const std::vector<double>& all)
{
    Summary s;
    std::vector<double> values = Valid(all);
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

static Summary Ratio(const std::vector<double>& a, const std::vector<double>& b) { return Summarize(Ratios(a, b)); }

// "12.3 [11.9–14.0]" with the given number of decimals.
static std::string Format(const Summary& s, int decimals, const char* suffix = "")
{
    if (s.empty)
        return "—";
    char text[96];
    std::snprintf(text, sizeof text, "%.*f%s [%.*f–%.*f]", decimals, s.median, suffix, decimals, s.min, decimals, s.max);
    return text;
}

static std::string Times(const Summary& s) { return Format(s, 2, "×"); }

// Progress on stderr, with the seconds since the driver started.
static void Say(const char* format, ...)
{
    static double began = NowMs();
    std::fprintf(stderr, "bench: [%4.0f s] ", (NowMs() - began) / 1000);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

static int Runs(int planned) { return quick ? std::min(planned, 3) : planned; }

// "2,000" or "2,000 + 300 hidden".
static std::string DesktopName(const Plan& plan)
{
    char text[48];
    if (plan.windows >= 1000)
        std::snprintf(text, sizeof text, "%d,%03d", plan.windows / 1000, plan.windows % 1000);
    else
        std::snprintf(text, sizeof text, "%d", plan.windows);
    std::string name = text;
    if (plan.hidden)
        name += " + " + std::to_string(plan.hidden) + " hidden";
    return name;
}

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
        Say("cannot start %s (error %lu)\n", commandLine.c_str(), GetLastError());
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
        Say("%s ended with code %08lx\n", process.commandLine.c_str(), code);
    CloseHandle(process.info.hThread);
    CloseHandle(process.info.hProcess);
    process.running = false;
}

static std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// ---- CPU time ----

static uint64_t Ticks(const FILETIME& time) { return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

// The process's threads, opened to read their CPU time, its first one left out unless asked for.
static std::vector<HANDLE> ThreadsOf(const Process& process, bool first)
{
    std::vector<HANDLE> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = snapshot != INVALID_HANDLE_VALUE && Thread32First(snapshot, &entry); more;
         more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == process.info.dwProcessId && (first || entry.th32ThreadID != process.info.dwThreadId))
            if (HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID))
                threads.push_back(thread);
    if (snapshot != INVALID_HANDLE_VALUE)
        CloseHandle(snapshot);
    return threads;
}

static uint64_t CpuTime(const std::vector<HANDLE>& threads)
{
    uint64_t total = 0;
    for (HANDLE thread : threads) {
        FILETIME created, ended, kernel, user;
        if (GetThreadTimes(thread, &created, &ended, &kernel, &user))
            total += Ticks(kernel) + Ticks(user);
    }
    return total;
}

static void CloseAll(std::vector<HANDLE>& handles)
{
    for (HANDLE handle : handles)
        CloseHandle(handle);
    handles.clear();
}

// Work that takes as long as the machine makes it is followed while its process uses CPU time: its
// threads are read every BusyCheckMs, first only then, so that the watching adds little to the work, and
// the wait is given up after so long without any use, or when the process ends.
template <typename Condition>
static bool WaitWhileBusy(const Process& process, Condition done, DWORD stallMs)
{
    double checked = NowMs(), progressed = checked;
    std::vector<HANDLE> threads;
    uint64_t used = 0;
    bool finished;
    while (!(finished = done()) && NowMs() - progressed < stallMs && !Exited(process)) {
        if (NowMs() - checked > BusyCheckMs) {
            checked = NowMs();
            if (threads.empty())
                threads = ThreadsOf(process, true);
            uint64_t now = CpuTime(threads);
            if (now != used) {
                used = now;
                progressed = checked;
            }
        }
        Sleep(1);
    }
    CloseAll(threads);
    return finished;
}

// ---- fixture windows ----

static std::string FixtureProgram(int program) { return benchDir + "fixture_program_" + std::to_string(program + 1) + ".exe"; }

// The fixture programs' files, each a copy of the icon host under a name of its own.
static bool MakeFixturePrograms()
{
    for (int program = 0; program < FixturePrograms; program++)
        if (!CopyFileA(iconHostExe.c_str(), FixtureProgram(program).c_str(), FALSE)) {
            Say("cannot copy %s to %s (error %lu)\n", iconHostExe.c_str(), FixtureProgram(program).c_str(), GetLastError());
            return false;
        }
    return true;
}

// The programs open their shares of the windows side by side, so that theirs interleave in the Z order
// as a desktop's programs' do.
static bool OpenFixtures(const Plan& plan, std::vector<Process>& hosts)
{
    Say("opening %s fixture windows in %d programs\n", DesktopName(plan).c_str(), FixturePrograms);
    hosts.assign(FixturePrograms, Process());
    std::vector<HANDLE> ready;
    bool ok = true;
    for (int program = 0; program < FixturePrograms && ok; program++) {
        std::string event = FixturesReadyEvent + std::to_string(program);
        ready.push_back(CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
        ResetEvent(ready.back());
        int first = plan.windows * program / FixturePrograms;
        int windows = plan.windows * (program + 1) / FixturePrograms - first;
        int hidden = plan.hidden * (program + 1) / FixturePrograms - plan.hidden * program / FixturePrograms;
        ok = Launch(Quoted(FixtureProgram(program)) + " mixed " + std::to_string(windows) + " " + event +
                        " hidden=" + std::to_string(hidden) + " first=" + std::to_string(first), hosts[program]);
    }
    for (size_t program = 0; program < ready.size(); program++) {
        if (ok && !WaitWhileBusy(hosts[program], [&] { return WaitForSingleObject(ready[program], 0) == WAIT_OBJECT_0; },
                                 ReadyTimeoutMs)) {
            Say("fixture program %zu did not get ready\n", program + 1);
            ok = false;
        }
        CloseHandle(ready[program]);
    }
    return ok;
}

// The programs' windows go with their processes.
static void CloseFixtures(std::vector<Process>& hosts)
{
    for (Process& host : hosts)
        End(host, nullptr);
}

// ---- the walks: a refresh's floors ----

struct WalkVisit {
    void (*read)(HWND);
    int walked;
};

static BOOL CALLBACK VisitWindow(HWND window, LPARAM data)
{
    auto* visit = reinterpret_cast<WalkVisit*>(data);
    visit->read(window);
    visit->walked++;
    return TRUE;
}

// Every top-level window, topmost first, by the walk chosen; gives the number walked.
static int Walk(void (*read)(HWND))
{
    WalkVisit visit = { read, 0 };
    if (snapshotWalk)
        EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit));
    else
        for (HWND window = FindWindowA(nullptr, nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
            VisitWindow(window, reinterpret_cast<LPARAM>(&visit));
    return visit.walked;
}

static void ReadTitle(HWND window)
{
    if (snapshotWalk) {
        wchar_t title[257];
        GetWindowTextW(window, title, 256);
    } else {
        char title[257];
        GetWindowTextA(window, title, 256);
    }
}

static void ReadTitleAndStyles(HWND window)
{
    volatile LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    (void)style;
    (void)exStyle;
    ReadTitle(window);
}

// The bare walk reads each title; the styled walk both styles too, the least the filter needs.
static int BareWalk() { return Walk(ReadTitle); }
static int StyledWalk() { return Walk(ReadTitleAndStyles); }

static const char* WalkName()
{
    return snapshotWalk ? "one EnumWindows snapshot, titles by GetWindowTextW"
                        : "the GetWindow chain (FindWindowA, then GW_HWNDNEXT), titles by GetWindowTextA";
}

// ---- the programs started ----

enum Subject { BareFloor, TitlesFloor, StyledFloor, ControlsFloor, FullFloor, Switcher, Baseline, Peer, Resident, SubjectCount };

static const struct {
    const char* name;
    const char* windowClass;
    const char* floorListing;   // the floor's argument, or null for another program
} Subjects[] = {
    /* subject                                        main window class  floor's listing */
    { "floor: bare (window and list-view only)",     FloorClass,        "bare" },
    { "floor: titles (bare walk, no filter)",        FloorClass,        "titles" },
    { "floor: styled listing",                       FloorClass,        "styled" },
    { "floor: styled listing, all five controls",    FloorClass,        "styled controls" },
    { "floor: full (all five controls, two snapshots, cloaks)", FloorClass, "full" },
    { "brindelle.exe",                               SwitcherClass,     nullptr },
    { "baseline brindelle.exe",                      SwitcherClass,     nullptr },
    { "peer (Wine taskmgr.exe)",                     PeerClass,         nullptr },
    { "brindelle.exe, resident",                     SwitcherClass,     nullptr },
};

// The resident program's sixth parameter, and the key it names, pressed with SendInput.
static const char ResidentParameters[] = "\"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W";
static const WORD ResidentModifiers[] = { VK_CONTROL, VK_MENU }, ResidentKey = 'W';

static std::string CommandLine(Subject subject)
{
    if (subject == FullFloor)   // its walk is always the two snapshots
        return Quoted(floorExe) + " " + Subjects[subject].floorListing;
    if (Subjects[subject].floorListing)
        return Quoted(floorExe) + " " + Subjects[subject].floorListing + (snapshotWalk ? " snapshot" : "");
    switch (subject) {
    case Switcher: return Quoted(switcherExe);
    case Resident: return Quoted(switcherExe) + " " + ResidentParameters;
    case Baseline: return Quoted(baselineExe);
    case Peer:     return Quoted(PeerExe);
    default:       break;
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

// Ready: the bare floor's list-view answers; the other floors' and the switcher's lists hold items with
// item 0 selected; the task manager's applications list holds items.
static bool Ready(HWND list, Subject subject)
{
    LRESULT count = Ask(list, LVM_GETITEMCOUNT, 0, 0);
    switch (subject) {
    case BareFloor: return count >= 0;
    case Peer:      return count > 0;
    default:        return count > 0 && Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0;
    }
}

// Painted: nothing of the list is left to paint (under Wine another process's update region can be
// read), and then its thread has answered a message, which it takes only once back in its loop, after
// the paint that began has ended. Polled, not driven: the program paints when it would on its own.
static bool WaitPainted(HWND list, double begin)
{
    RECT update;
    while (GetUpdateRect(list, &update, FALSE)) {
        if (NowMs() - begin > ReadyTimeoutMs)
            return false;
        Sleep(1);
    }
    return Ask(list, WM_NULL, 0, 0) >= 0;
}

// ---- the icons, found by brindelle after the list has painted ----

// The main window's property holds the walk's number once all its icons are in the list, 0 while they
// are being found; the list paints them right after.
static const char IconsShownProperty[] = "BrindelleIconsShown";

static uintptr_t IconsShownWalk(HWND window) { return reinterpret_cast<uintptr_t>(GetPropA(window, IconsShownProperty)); }

// Builds that find icons give their list small images from the start; builds before them give none.
static bool FindsIcons(HWND window, HWND list)
{
    char name[64];
    LRESULT images = Ask(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0);
    return GetClassNameA(window, name, sizeof name) && !std::strcmp(name, SwitcherClass) && images != 0 && images != -1;
}

// From a painted list to all its icons shown and painted, in ms; 0, said loudly, when they never come.
static double IconsShownMs(const Process& process, HWND window, HWND list)
{
    double begin = NowMs();
    bool shown = WaitWhileBusy(process, [&] { return IconsShownWalk(window) != 0; }, IconStallMs);
    if (shown && WaitPainted(list, begin))
        return NowMs() - begin;
    Say("%s: the icons were not all shown: %s\n", process.commandLine.c_str(),
        shown ? "then not painted" : "the program used no CPU time meanwhile");
    return 0;
}

struct Start {
    double shownMs = 0, readyMs = 0, paintedMs = 0;   // from CreateProcess; 0 when not reached
    double iconsMs = 0;                                // from painted to all icons shown; 0 when none
    bool icons = false;                                // the program finds icons
};

// Starts the program and watches it until its list is painted (or the deadline); leaves it running.
static Start StartAndWatch(Subject subject, Process& process, HWND& window)
{
    Start start;
    window = nullptr;
    double begin = NowMs();
    if (!Launch(CommandLine(subject), process))
        return start;
    HWND list = nullptr;
    while (NowMs() - begin < ReadyTimeoutMs && !Exited(process)) {
        if (!window)
            window = MainWindowOf(process, subject);
        if (window && !start.shownMs && IsWindowVisible(window))
            start.shownMs = NowMs() - begin;
        if (start.shownMs && !list)
            list = ListOf(window, subject);
        if (list && Ready(list, subject)) {
            start.readyMs = NowMs() - begin;
            if (WaitPainted(list, begin))
                start.paintedMs = NowMs() - begin;
            break;
        }
        Sleep(1);
    }
    if (!start.paintedMs)
        Say("%s was not %s within %lu ms\n", Subjects[subject].name,
                     start.readyMs ? "painted" : "ready", ReadyTimeoutMs);
    // Waited for, so that no search goes on beside what is timed next.
    else if ((start.icons = FindsIcons(window, list)))
        start.iconsMs = IconsShownMs(process, window, list);
    return start;
}

// ---- reading a list of another process ----

struct ListItem {
    uint32_t data;
    std::string text;
    bool operator==(const ListItem& other) const { return data == other.data && text == other.text; }
};

// Each item's text and data, through a block of memory inside the list's process.
static std::vector<ListItem> ItemsOf(HWND list)
{
    std::vector<ListItem> items;
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    const int textSize = 1024;
    char* remote = process ? static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + textSize,
                                                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
                           : nullptr;
    LRESULT count = remote ? Ask(list, LVM_GETITEMCOUNT, 0, 0) : 0;
    for (int index = 0; index < count; index++) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = remote + sizeof item;
        item.cchTextMax = textSize;
        char text[textSize] = "";
        // The list may answer with pszText pointing at its own copy of the text: it is read from there.
        if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr) ||
            Ask(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote)) <= 0 ||
            !ReadProcessMemory(process, remote, &item, sizeof item, nullptr) ||
            !ReadProcessMemory(process, item.pszText, text, textSize - 1, nullptr))
            break;
        items.push_back({ static_cast<uint32_t>(item.lParam), text });
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    if (process)
        CloseHandle(process);
    return items;
}

// The floor lists what the switcher lists, leaving aside the entries of the benchmark's own programs'
// windows, which each lists but its own (and the floors, titled alike, one another's).
static std::string SameListing(HWND switcherList, HWND floorList, const std::vector<HWND>& programs)
{
    auto items = [&](HWND list) {
        std::vector<ListItem> read = ItemsOf(list);
        read.erase(std::remove_if(read.begin(), read.end(), [&](const ListItem& item) {
                       return std::any_of(programs.begin(), programs.end(), [&](HWND program) {
                           return item.data == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(program));
                       });
                   }),
                   read.end());
        return read;
    };
    std::vector<ListItem> own = items(switcherList), floor = items(floorList);
    if (own == floor)
        return "yes, " + std::to_string(own.size()) + " items";
    size_t at = std::mismatch(own.begin(), own.end(), floor.begin(), floor.end()).first - own.begin();
    Say("the floor's list differs from brindelle's at item %zu of %zu and %zu: \"%s\" and \"%s\"\n",
                 at, own.size(), floor.size(), at < own.size() ? own[at].text.c_str() : "(none)",
                 at < floor.size() ? floor[at].text.c_str() : "(none)");
    return "**no**, from item " + std::to_string(at);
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

// ---- the benchmarks, each run on the desktops its plan column names ----

// The tables' rows, gathered desktop by desktop (opening thousands of windows takes a minute, so each
// desktop is opened once for every benchmark that uses it) and printed at the end.
static std::string refreshRows, paintedRows, fullFloorRows, baselineRefreshRows, startupRows, baselineStartupRows, typingRows,
    residentRows, iconsRows, footprintRows, residentFootprintRows;
static std::string footprintDesktop = "no";

static void AddRow(std::string& table, const char* format, ...)
{
    char row[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(row, sizeof row, format, arguments);
    va_end(arguments);
    table += row;
}

// A row of the icons' table: what came before the painted list, and from it to all icons shown.
static void AddIconsRow(const Plan& plan, const char* after, const std::vector<double>& ms, int runs)
{
    AddRow(iconsRows, "| %s | %s | %s | %d of %d |\n", DesktopName(plan).c_str(), after, Format(Summarize(ms), 1).c_str(),
           static_cast<int>(Valid(ms).size()), runs);
}

struct Verdict {
    std::string goal, desktop, measured;
    bool met;
};
static std::vector<Verdict> verdicts;

// Judged on the median as printed, to two decimals, so that the verdict agrees with the figure beside it.
static void Judge(const std::string& goal, const Plan& plan, const Summary& ratio, double most)
{
    bool met = !ratio.empty && std::lround(ratio.median * 100) <= std::lround(most * 100);
    verdicts.push_back({ goal, DesktopName(plan) + " windows", Times(ratio), met });
}

static void JudgeMs(const std::string& goal, const Plan& plan, const Summary& ms, double most)
{
    bool met = !ms.empty && std::lround(ms.median * 10) <= std::lround(most * 10);
    verdicts.push_back({ goal, DesktopName(plan) + " windows", Format(ms, 1, " ms"), met });
}

template <size_t N>
static bool IsGoalDesktop(const Plan& plan, const int (&windows)[N])
{
    return !plan.hidden && std::find(std::begin(windows), std::end(windows), plan.windows) != std::end(windows);
}

// Items in: the refresh command answered, the list rebuilt. Painted: then the list painted as well.
// Icons: from painted to all the walk's icons shown, where the program finds them.
struct Refresh {
    double itemsMs = 0, paintedMs = 0, iconsMs = 0;
};

struct Running {
    Process process;
    HWND window = nullptr, list = nullptr;
    bool icons = false;   // it finds each listed window's icon after the list has painted
    bool Start(Subject subject)
    {
        struct Start started = StartAndWatch(subject, process, window);
        list = ListOf(window, subject);
        icons = started.icons;
        return started.paintedMs != 0;
    }
    void Stop() { End(process, window); }
};

// The icons are waited for unless asked not to, so that no search goes on beside what is timed next.
static Refresh TimedRefresh(const Running& program, bool untilIcons = true)
{
    Refresh refresh;
    double begin = NowMs();
    if (Ask(program.window, WM_COMMAND, MAKEWPARAM(RefreshCommand, 0), 0, 600000) < 0)
        return refresh;
    refresh.itemsMs = NowMs() - begin;
    if (WaitPainted(program.list, begin))
        refresh.paintedMs = NowMs() - begin;
    if (refresh.paintedMs && program.icons && untilIcons)
        refresh.iconsMs = IconsShownMs(program.process, program.window, program.list);
    return refresh;
}

// A refresh round's turns, each timed once, in rotated order: the two walks, made by the driver, and the
// refresh of each program of RefreshedPrograms, which run side by side.
enum RefreshTurn { BareWalkTurn, StyledWalkTurn, SwitcherTurn, StyledFloorTurn, FullFloorTurn, RefreshTurnCount };
static const Subject RefreshedPrograms[] = { Switcher, StyledFloor, FullFloor };   // from SwitcherTurn on
static const int RefreshedCount = sizeof RefreshedPrograms / sizeof RefreshedPrograms[0];
static_assert(SwitcherTurn + RefreshedCount == RefreshTurnCount, "one turn for each program refreshed");

static Refresh TimedTurn(int turn, Running (&programs)[RefreshedCount], int& walked)
{
    Refresh timed;
    double begin = NowMs();
    switch (turn) {
    case BareWalkTurn:   walked = BareWalk(); timed.itemsMs = NowMs() - begin; break;
    case StyledWalkTurn: StyledWalk(); timed.itemsMs = NowMs() - begin; break;
    default:             timed = TimedRefresh(programs[turn - SwitcherTurn]);
    }
    return timed;
}

static void RefreshOn(const Plan& plan)
{
    Running programs[RefreshedCount];
    std::string name = DesktopName(plan);
    bool started = true;
    for (int i = 0; i < RefreshedCount && started; i++)
        started = programs[i].Start(RefreshedPrograms[i]);
    if (!started) {
        for (Running& program : programs)
            program.Stop();
        AddRow(refreshRows, "| %s | — | — | could not be run | | | | | | |\n", name.c_str());
        AddRow(paintedRows, "| %s | could not be run | | | | | | |\n", name.c_str());
        AddRow(fullFloorRows, "| %s | could not be run | | | | | | |\n", name.c_str());
        return;
    }
    Say("refresh with %s fixture windows\n", name.c_str());
    int walked = 0, runs = Runs(plan.refreshRuns);
    for (int turn = 0; turn < RefreshTurnCount; turn++)   // one of each untimed, so all start with warm caches
        TimedTurn(turn, programs, walked);
    std::vector<double> items[RefreshTurnCount], painted[RefreshTurnCount], icons;
    for (int run = 0; run < runs; run++) {
        Refresh round[RefreshTurnCount];   // a turn that fails stays 0, so that the rounds stay paired
        for (int turn = 0; turn < RefreshTurnCount; turn++) {
            int which = (turn + run) % RefreshTurnCount;
            round[which] = TimedTurn(which, programs, walked);
        }
        for (int turn = 0; turn < RefreshTurnCount; turn++) {
            items[turn].push_back(round[turn].itemsMs);
            painted[turn].push_back(round[turn].paintedMs);
        }
        icons.push_back(round[SwitcherTurn].iconsMs);
    }
    bool findsIcons = programs[0].icons;
    HWND list = programs[0].list;
    LRESULT listed = Ask(list, LVM_GETITEMCOUNT, 0, 0);
    std::vector<HWND> windows;
    for (const Running& program : programs)
        windows.push_back(program.window);
    std::string sameStyled = SameListing(list, programs[StyledFloorTurn - SwitcherTurn].list, windows);
    std::string sameFull = SameListing(list, programs[FullFloorTurn - SwitcherTurn].list, windows);
    for (Running& program : programs)
        program.Stop();

    const std::vector<double>&own = items[SwitcherTurn], &ownPainted = painted[SwitcherTurn];
    Summary r = Summarize(own), fullRatio = Ratio(own, items[FullFloorTurn]);
    AddRow(refreshRows, "| %s | %d | %ld | %s | %.1f | %s | %s | %s | %s | %d |\n", name.c_str(), walked,
           static_cast<long>(listed), Format(r, 1).c_str(), 1000 * r.median / walked,
           Format(Summarize(items[BareWalkTurn]), 1).c_str(), Format(Summarize(items[StyledWalkTurn]), 1).c_str(),
           Times(Ratio(own, items[BareWalkTurn])).c_str(), Times(Ratio(own, items[StyledWalkTurn])).c_str(), runs);
    AddRow(paintedRows, "| %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(), Format(Summarize(ownPainted), 1).c_str(),
           Format(Summarize(items[StyledFloorTurn]), 1).c_str(), Format(Summarize(painted[StyledFloorTurn]), 1).c_str(),
           Times(Ratio(own, items[StyledFloorTurn])).c_str(), Times(Ratio(ownPainted, painted[StyledFloorTurn])).c_str(),
           Times(Ratio(ownPainted, items[StyledWalkTurn])).c_str(), sameStyled.c_str());
    AddRow(fullFloorRows, "| %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(), Format(r, 1).c_str(),
           Format(Summarize(items[FullFloorTurn]), 1).c_str(), Times(fullRatio).c_str(),
           Format(Summarize(ownPainted), 1).c_str(), Format(Summarize(painted[FullFloorTurn]), 1).c_str(),
           Times(Ratio(ownPainted, painted[FullFloorTurn])).c_str(), sameFull.c_str());
    if (IsGoalDesktop(plan, RefreshGoalWindows))
        Judge("refresh, items in, at most 1.1× the full floor's", plan, fullRatio, RefreshGoal);
    if (findsIcons)
        AddIconsRow(plan, "a refresh (command 6)", icons, runs);
}

// The two builds share the single-instance mutex and cannot run side by side: each round starts one
// after the other, in turns, and times one refresh of each after an untimed one.
static void RefreshAgainstBaselineOn(const Plan& plan)
{
    std::string name = DesktopName(plan);
    Say("refresh against the baseline with %s fixture windows\n", name.c_str());
    const Subject builds[2] = { Switcher, Baseline };
    std::vector<double> items[2], painted[2];
    LRESULT listed[2] = { -1, -1 };
    int runs = Runs(plan.refreshRuns);
    for (int run = 0; run < runs; run++) {
        Refresh round[2];
        for (int turn = 0; turn < 2; turn++) {
            int which = (turn + run) % 2;
            Running build;
            if (build.Start(builds[which]) && TimedRefresh(build).paintedMs) {
                round[which] = TimedRefresh(build);
                listed[which] = Ask(build.list, LVM_GETITEMCOUNT, 0, 0);
            }
            build.Stop();
        }
        for (int which = 0; which < 2; which++) {
            items[which].push_back(round[which].itemsMs);
            painted[which].push_back(round[which].paintedMs);
        }
    }
    AddRow(baselineRefreshRows, "| %s | %ld | %ld | %s | %s | %s | %s | %s | %s | %d |\n", name.c_str(),
           static_cast<long>(listed[0]), static_cast<long>(listed[1]), Format(Summarize(items[0]), 1).c_str(),
           Format(Summarize(items[1]), 1).c_str(), Times(Ratio(items[0], items[1])).c_str(),
           Format(Summarize(painted[0]), 1).c_str(), Format(Summarize(painted[1]), 1).c_str(),
           Times(Ratio(painted[0], painted[1])).c_str(), runs);
    if (IsGoalDesktop(plan, BaselineGoalWindows))
        Judge("refresh, painted, at most 1.02× the baseline's", plan, Ratio(painted[0], painted[1]), BaselineGoal);
}

// Each round starts every program once, in rotated order, and closes it before the next.
static void StartupOn(const Plan& plan)
{
    std::string name = DesktopName(plan);
    Say("start-up with %s fixture windows\n", name.c_str());
    std::vector<Subject> order = { BareFloor, TitlesFloor, StyledFloor, ControlsFloor, FullFloor, Switcher };
    if (!baselineExe.empty())
        order.push_back(Baseline);
    order.push_back(Peer);
    std::vector<double> shown[SubjectCount], ready[SubjectCount], painted[SubjectCount], icons[SubjectCount];
    bool findsIcons[SubjectCount] = {};
    int runs = Runs(plan.startupRuns), subjects = static_cast<int>(order.size());
    for (int run = -1; run < runs; run++) {   // run -1 warms the caches and is not counted
        for (int i = 0; i < subjects; i++) {
            Subject subject = order[(i + run + 1) % subjects];
            Process process;
            HWND window;
            Start start = StartAndWatch(subject, process, window);
            // Closed as a user closes it: ended outright, the peer leaves the desktop busy for the next
            // starts, which then take three times as long.
            End(process, window);
            if (run < 0)
                continue;
            shown[subject].push_back(start.shownMs);
            ready[subject].push_back(start.readyMs);
            painted[subject].push_back(start.paintedMs);
            icons[subject].push_back(start.iconsMs);
            findsIcons[subject] = findsIcons[subject] || start.icons;
        }
    }
    for (Subject subject : { Switcher, Baseline })
        if (findsIcons[subject])
            AddIconsRow(plan, subject == Switcher ? "start-up" : "start-up of the baseline", icons[subject], runs);
    // Beside the styled listing floor and the full floor; the floors below the styled one only beside it.
    auto against = [&](Subject subject, Subject floor, const std::vector<double>(&times)[SubjectCount]) {
        return subject == floor ? std::string("1") : subject < StyledFloor && floor == FullFloor ? std::string()
                                                   : Times(Ratio(times[subject], times[floor]));
    };
    for (Subject subject : order) {
        AddRow(startupRows, "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %d of %d |\n", Subjects[subject].name,
               name.c_str(), Format(Summarize(shown[subject]), 0).c_str(), Format(Summarize(ready[subject]), 0).c_str(),
               Format(Summarize(painted[subject]), 0).c_str(), against(subject, StyledFloor, ready).c_str(),
               against(subject, StyledFloor, painted).c_str(), against(subject, FullFloor, ready).c_str(),
               against(subject, FullFloor, painted).c_str(), static_cast<int>(Valid(painted[subject]).size()), runs);
        if (subject != Switcher || !IsGoalDesktop(plan, StartupGoalWindows))
            continue;
        Judge("start-up, ready, at most 1.05× the full floor", plan, Ratio(ready[Switcher], ready[FullFloor]), StartupGoal);
        Judge("start-up, painted, at most 1.05× the full floor", plan, Ratio(painted[Switcher], painted[FullFloor]),
              StartupGoal);
        Summary peer = Summarize(ready[Peer]), own = Summarize(ready[Switcher]);
        std::string measured = std::to_string(static_cast<int>(own.median)) + " ms against " +
                               (peer.empty ? "never ready" : std::to_string(static_cast<int>(peer.median)) + " ms");
        verdicts.push_back({ "start-up, ready, ahead of the peer", name + " windows", measured,
                             !own.empty && (peer.empty || own.median < peer.median) });
    }
    if (!baselineExe.empty())
        AddRow(baselineStartupRows, "| %s | %s | %s | %s | %s | %s | %s | %d |\n", name.c_str(),
               Format(Summarize(ready[Switcher]), 0).c_str(), Format(Summarize(ready[Baseline]), 0).c_str(),
               Times(Ratio(ready[Switcher], ready[Baseline])).c_str(), Format(Summarize(painted[Switcher]), 0).c_str(),
               Format(Summarize(painted[Baseline]), 0).c_str(), Times(Ratio(painted[Switcher], painted[Baseline])).c_str(),
               runs);
    if (!baselineExe.empty() && IsGoalDesktop(plan, BaselineGoalWindows))
        Judge("start-up, painted, at most 1.02× the baseline's", plan, Ratio(painted[Switcher], painted[Baseline]),
              BaselineGoal);
}

static void FootprintOn(const Plan& plan)
{
    footprintDesktop = DesktopName(plan);
    Say("footprint with %s fixture windows\n", footprintDesktop.c_str());
    Running switcher;
    if (switcher.Start(Switcher)) {
        Memory started = MemoryOf(switcher.process), warm;
        int done = 0;
        for (int i = 0; i < FootprintRefreshes && TimedRefresh(switcher).paintedMs; i++)
            if (++done == FootprintWarmUp)
                warm = MemoryOf(switcher.process);
        Memory after = MemoryOf(switcher.process);
        // The first refreshes may settle the heap; growth that goes on after them is what would be a leak.
        double growth = after.privateKb - warm.privateKb;
        AddRow(footprintRows, "| brindelle.exe | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %+.0f |\n", FileKb(switcherExe),
               started.privateKb, started.peakWorkingSetKb, warm.privateKb, after.privateKb, after.peakWorkingSetKb, growth);
        char text[160];
        std::snprintf(text, sizeof text, "%+.0f KB private from refresh %d to %d (%+.0f KB from start-up), peak working set %+.0f KB",
                      growth, FootprintWarmUp, done, after.privateKb - started.privateKb,
                      after.peakWorkingSetKb - started.peakWorkingSetKb);
        verdicts.push_back({ "no growth over 1,000 refreshes", footprintDesktop + " windows", text,
                             done == FootprintRefreshes && growth <= 0 });
    }
    switcher.Stop();
    for (Subject floor : { FullFloor, StyledFloor, BareFloor }) {
        Running running;
        if (running.Start(floor)) {
            Memory started = MemoryOf(running.process);
            AddRow(footprintRows, "| %s | %.0f | %.0f | %.0f | | | | |\n", Subjects[floor].name, FileKb(floorExe),
                   started.privateKb, started.peakWorkingSetKb);
        }
        running.Stop();
    }
}

// ---- typing: a key narrows the list to the windows whose labels hold what was typed ----

// The one title on the bench desktop with a q in it (the fixtures are "Fixture 00042 - document" and the
// like), in a window of the driver's own: the key q leaves it alone in the list.
static const wchar_t TypingTargetTitle[] = L"Typing target q";

// Typed as the toolkit hands it over: WM_CHAR to the list, taken from the switcher's queue. Answered
// twice, since a message sent while the character still waits in the queue may be answered before it:
// the second answer comes only once the character has been handled. Painted as a refresh is.
static Refresh TimedKey(HWND list, wchar_t unit)
{
    Refresh key;
    double begin = NowMs();
    if (!PostMessageW(list, WM_CHAR, unit, 0) || Ask(list, WM_NULL, 0, 0) < 0 || Ask(list, WM_NULL, 0, 0) < 0)
        return key;
    key.itemsMs = NowMs() - begin;
    if (WaitPainted(list, begin))
        key.paintedMs = NowMs() - begin;
    return key;
}

// After a refresh, the key q once the worker has begun to find the walk's icons (a thread of the
// switcher's other than its first has used CPU time since the paint), taken back by a Backspace; then the
// icons are waited for. It counts only where the search still went on once the key had been painted.
static Refresh KeyWhileIconsArrive(const Running& switcher, const std::vector<HANDLE>& worker, bool& during)
{
    Refresh key;
    during = false;
    if (!TimedRefresh(switcher, false).paintedMs)
        return key;
    uint64_t used = CpuTime(worker);
    double begin = NowMs();
    bool begun;
    while (!(begun = CpuTime(worker) != used) && !IconsShownWalk(switcher.window) && NowMs() - begin < IconStallMs)
        Sleep(1);
    if (begun && !IconsShownWalk(switcher.window)) {
        key = TimedKey(switcher.list, L'q');
        during = key.paintedMs && !IconsShownWalk(switcher.window);
        TimedKey(switcher.list, L'\b');
    } else if (!begun && !IconsShownWalk(switcher.window)) {
        Say("the icon worker used no CPU time within %lu ms of the paint\n", IconStallMs);
    }
    IconsShownMs(switcher.process, switcher.window, switcher.list);
    return during ? key : Refresh();
}

// Each round times, in rotated order, a refresh, the key q (one window found) and a space (every
// window found) once the refresh's icons are in, and the key q while they arrive, each key taken back
// by a Backspace, untimed, before the next turn.
static void TypingOn(const Plan& plan)
{
    std::string name = DesktopName(plan);
    HWND target = CreateWindowExW(0, L"STATIC", TypingTargetTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    Running switcher;
    if (!target || !switcher.Start(Switcher)) {
        switcher.Stop();
        if (target)
            DestroyWindow(target);
        AddRow(typingRows, "| %s | could not be run | | | | | | | | | | |\n", name.c_str());
        return;
    }
    Say("typing with %s fixture windows\n", name.c_str());
    std::vector<HANDLE> worker = ThreadsOf(switcher.process, false);
    LRESULT listed = Ask(switcher.list, LVM_GETITEMCOUNT, 0, 0);
    TimedRefresh(switcher);
    TimedKey(switcher.list, L'q');
    LRESULT found = Ask(switcher.list, LVM_GETITEMCOUNT, 0, 0);
    TimedKey(switcher.list, L'\b');
    std::vector<double> one, onePainted, all, allPainted, refresh, refreshPainted, whileIcons;
    int runs = Runs(plan.typingRuns), turns = switcher.icons ? 4 : 3, during = 0;
    for (int run = 0; run < runs; run++) {
        double round[7] = {};   // a run that fails stays 0, so that the rounds stay paired
        for (int turn = 0; turn < turns; turn++) {
            Refresh timed;
            bool searching = false;
            switch ((turn + run) % turns) {
            case 0:
                timed = TimedRefresh(switcher);
                round[0] = timed.itemsMs;
                round[1] = timed.paintedMs;
                break;
            case 1:
                timed = TimedKey(switcher.list, L'q');
                round[2] = timed.itemsMs;
                round[3] = timed.paintedMs;
                TimedKey(switcher.list, L'\b');
                break;
            case 2:
                timed = TimedKey(switcher.list, L' ');
                round[4] = timed.itemsMs;
                round[5] = timed.paintedMs;
                TimedKey(switcher.list, L'\b');
                break;
            case 3:
                round[6] = KeyWhileIconsArrive(switcher, worker, searching).paintedMs;
                during += searching;
                break;
            }
        }
        refresh.push_back(round[0]);
        refreshPainted.push_back(round[1]);
        one.push_back(round[2]);
        onePainted.push_back(round[3]);
        all.push_back(round[4]);
        allPainted.push_back(round[5]);
        whileIcons.push_back(round[6]);
    }
    CloseAll(worker);
    switcher.Stop();
    DestroyWindow(target);

    Summary onePaintedMs = Summarize(onePainted), whileIconsMs = Summarize(whileIcons);
    std::string keysDuring = switcher.icons ? std::to_string(during) + " of " + std::to_string(runs) : "no icons";
    AddRow(typingRows, "| %s | %ld, %ld found by q | %s | %s | %s | %s | %s | %s | %s | %s | %s | %d |\n", name.c_str(),
           static_cast<long>(listed), static_cast<long>(found), Format(Summarize(one), 1).c_str(),
           Format(onePaintedMs, 1).c_str(), Format(Summarize(all), 1).c_str(), Format(Summarize(allPainted), 1).c_str(),
           Format(Summarize(refreshPainted), 1).c_str(), Times(Ratio(onePainted, refreshPainted)).c_str(),
           Times(Ratio(allPainted, refreshPainted)).c_str(), Format(whileIconsMs, 1).c_str(), keysDuring.c_str(), runs);
    if (!IsGoalDesktop(plan, TypingGoalWindows))
        return;
    JudgeMs("typing, one window found, painted, within one frame (16 ms)", plan, onePaintedMs, TypingGoalMs);
    if (switcher.icons)
        JudgeMs("typing while icons arrive, one window found, painted, within one frame (16 ms)", plan, whileIconsMs,
                TypingGoalMs);
}

// ---- the resident mode: the key calls up the hidden program, which walks the windows anew ----

template <typename Condition>
static bool WaitFor(Condition done, DWORD timeoutMs)
{
    for (double begin = NowMs(); !done(); Sleep(1))
        if (NowMs() - begin > timeoutMs)
            return false;
    return true;
}

// The window in front when the key is pressed: the driver's own, on a thread that pumps its messages (an
// activation waits for the answers of the window it leaves). It counts the presses of the key that reach
// it as plain keys: under Wine the keyboard's state is now and then taken again from the X server, where
// no key is held, between the synthetic presses, and the combination is then no hotkey.
static struct {
    HWND window;
    HANDLE thread;
    volatile LONG plainPresses;
} front;

static LRESULT CALLBACK FrontProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == ResidentKey)
        InterlockedIncrement(&front.plainPresses);
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

static DWORD WINAPI FrontThread(void* opened)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FrontProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "BrindelleBenchFront";
    RegisterClassA(&windowClass);   // fails, harmlessly, from the second time on
    front.window = CreateWindowExA(0, windowClass.lpszClassName, "Window in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200,
                                   200, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetEvent(opened);
    MSG message;
    while (front.window && GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}

static bool OpenFront()
{
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    front.thread = CreateThread(nullptr, 0, FrontThread, opened, 0, nullptr);
    if (front.thread)
        WaitForSingleObject(opened, INFINITE);
    CloseHandle(opened);
    return front.window != nullptr;
}

static void CloseFront()
{
    if (front.window)
        PostMessageA(front.window, WM_CLOSE, 0, 0);
    if (front.thread) {
        WaitForSingleObject(front.thread, INFINITE);
        CloseHandle(front.thread);
    }
    front.window = nullptr;
    front.thread = nullptr;
}

// Pressed as a user presses it: the resident key with its modifiers, or a key alone.
static void SendKeys(WORD key, bool withModifiers)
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

static bool MakeForeground(HWND window)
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

// Started with its key, the program waits hidden: its window is found, and answers once the key is
// registered and the loop waits.
static bool StartResident(Running& resident)
{
    Process& process = resident.process;
    bool waits = Launch(CommandLine(Resident), process) &&
                 WaitFor([&] { return (resident.window = MainWindowOf(process, Resident)) || Exited(process); },
                         ReadyTimeoutMs) &&
                 !Exited(process) && WaitForInputIdle(process.info.hProcess, ReadyTimeoutMs) == 0 &&
                 Ask(resident.window, WM_NULL, 0, 0) >= 0 && !IsWindowVisible(resident.window);
    if (!waits) {
        Say("the resident brindelle.exe did not wait hidden\n");
        return false;
    }
    resident.list = ListOf(resident.window, Resident);
    resident.icons = FindsIcons(resident.window, resident.list);
    return true;
}

// From the key's press, with the driver's window in front, to the program's window shown in front
// (its list walked anew before the show) and to its list painted. A press that reached the window in
// front as plain keys is made again, untimed, twice at most.
struct CallUp {
    double shownMs = 0, paintedMs = 0;
    int pressedAgain = 0;
};

static CallUp TimedCallUp(const Running& resident)
{
    CallUp call;
    for (int press = 0; press < 3 && MakeForeground(front.window); press++) {
        LONG plain = front.plainPresses;
        double begin = NowMs();
        SendKeys(ResidentKey, true);
        bool calledUp = WaitFor([&] {
            return front.plainPresses != plain ||
                   (IsWindowVisible(resident.window) && GetForegroundWindow() == resident.window);
        }, ReadyTimeoutMs) && front.plainPresses == plain;
        if (calledUp) {
            call.shownMs = NowMs() - begin;
            if (WaitPainted(resident.list, begin))
                call.paintedMs = NowMs() - begin;
            return call;
        }
        if (front.plainPresses == plain) {
            Say("the resident brindelle.exe was not called up within %lu ms of the key\n", ReadyTimeoutMs);
            return call;
        }
        call.pressedAgain++;
    }
    Say("the resident brindelle.exe was not called up: %d presses reached the window in front\n", call.pressedAgain);
    return call;
}

// F5 in the shown program, its last walk's icons in: from the press to the list walked anew (the
// icons' property then no longer holds the last walk's number) and painted; then its icons waited for.
static Refresh TimedF5(const Running& resident)
{
    Refresh refresh;
    uintptr_t shownWalk = IconsShownWalk(resident.window);
    double begin = NowMs();
    SendKeys(VK_F5, false);
    if (!shownWalk || !WaitFor([&] { return IconsShownWalk(resident.window) != shownWalk; }, ReadyTimeoutMs)) {
        Say("F5 did not walk the windows again within %lu ms\n", ReadyTimeoutMs);
        return refresh;
    }
    refresh.itemsMs = NowMs() - begin;
    if (WaitPainted(resident.list, begin))
        refresh.paintedMs = NowMs() - begin;
    if (refresh.paintedMs)
        refresh.iconsMs = IconsShownMs(resident.process, resident.window, resident.list);
    return refresh;
}

// Escape, the query empty, ends the use: the window hides.
static bool Hide(const Running& resident)
{
    if (!MakeForeground(resident.window))
        return false;
    SendKeys(VK_ESCAPE, false);
    bool hidden = WaitFor([&] { return !IsWindowVisible(resident.window); }, ReadyTimeoutMs);
    if (!hidden)
        Say("the resident brindelle.exe did not hide within %lu ms of Escape\n", ReadyTimeoutMs);
    return hidden;
}

// One use, untimed: called up, its icons in, hidden again.
static bool UseOnce(const Running& resident, int& pressedAgain)
{
    CallUp call = TimedCallUp(resident);
    pressedAgain += call.pressedAgain;
    return call.paintedMs && IconsShownMs(resident.process, resident.window, resident.list) && Hide(resident);
}

// Each round, in rotated order, times a cold start of brindelle.exe, ended before the next turn (the two
// share the single-instance mutex), and a resident one: started, used once untimed, then called up by
// the key and refreshed by F5 while shown, each timed from its press to the list painted, the icons
// waited for after each.
static void ResidentOn(const Plan& plan)
{
    std::string name = DesktopName(plan);
    Say("the resident key with %s fixture windows\n", name.c_str());
    std::vector<double> shown, painted, f5, cold, icons;
    int runs = Runs(plan.residentRuns), again = 0;
    LRESULT listed = -1;
    bool opened = OpenFront(), findsIcons = true;
    for (int run = 0; opened && findsIcons && run < runs; run++) {
        double round[5] = {};   // a turn that fails stays 0, so that the rounds stay paired
        for (int turn = 0; turn < 2; turn++) {
            if ((turn + run) % 2 == 0) {
                Process process;
                HWND window;
                round[3] = StartAndWatch(Switcher, process, window).paintedMs;
                End(process, window);
                continue;
            }
            Running resident;
            if (StartResident(resident) && (findsIcons = resident.icons) && UseOnce(resident, again)) {
                CallUp call = TimedCallUp(resident);
                again += call.pressedAgain;
                if (call.paintedMs && (round[4] = IconsShownMs(resident.process, resident.window, resident.list))) {
                    round[0] = call.shownMs;
                    round[1] = call.paintedMs;
                    round[2] = TimedF5(resident).paintedMs;
                    listed = Ask(resident.list, LVM_GETITEMCOUNT, 0, 0);
                }
            }
            resident.Stop();
        }
        shown.push_back(round[0]);
        painted.push_back(round[1]);
        f5.push_back(round[2]);
        cold.push_back(round[3]);
        icons.push_back(round[4]);
    }
    CloseFront();
    if (!opened || !findsIcons) {
        AddRow(residentRows, "| %s | %s | | | | | | | | |\n", name.c_str(),
               opened ? "not run: this build finds no icons, whose property tells F5's walk" : "could not be run");
        return;
    }
    Summary keyToF5 = Ratio(painted, f5), keyToColdStart = Ratio(painted, cold);
    AddRow(residentRows, "| %s | %ld | %s | %s | %s | %s | %s | %s | %d | %d of %d |\n", name.c_str(),
           static_cast<long>(listed), Format(Summarize(shown), 1).c_str(), Format(Summarize(painted), 1).c_str(),
           Format(Summarize(f5), 1).c_str(), Times(keyToF5).c_str(), Format(Summarize(cold), 0).c_str(),
           Times(keyToColdStart).c_str(), again, static_cast<int>(Valid(painted).size()), runs);
    AddIconsRow(plan, "the resident key", icons, runs);
    if (IsGoalDesktop(plan, ResidentGoalWindows))
        Judge("resident key, painted, at most 1.1× F5's", plan, keyToF5, ResidentGoal);
    if (IsGoalDesktop(plan, ResidentColdStartGoalWindows))
        Judge("resident key, painted, at most 0.25× a cold start's", plan, keyToColdStart, ResidentColdStartGoal);
}

// Private bytes after each of 1,000 uses (called up, its icons in, hidden). Judged on the least of the
// first cycles against the least of the last ones: a hidden window may hold for some cycles a block of
// about 1 MB, its drawing surface's, which Wine releases later.
static void ResidentFootprintOn(const Plan& plan)
{
    std::string name = DesktopName(plan);
    Say("the resident program's memory over %d uses with %s fixture windows\n", ResidentCycles, name.c_str());
    Running resident;
    Memory hidden, now;
    double tenth = 0, firstLeast = 0, lastLeast = 0;
    int done = 0, again = 0;
    if (OpenFront() && StartResident(resident) && resident.icons) {
        hidden = MemoryOf(resident.process);
        for (; done < ResidentCycles && UseOnce(resident, again); done++) {
            now = MemoryOf(resident.process);
            int cycle = done + 1;
            if (cycle <= ResidentFirstCycles)
                firstLeast = cycle == 1 ? now.privateKb : std::min(firstLeast, now.privateKb);
            if (cycle == ResidentFirstCycles)
                tenth = now.privateKb;
            if (cycle > ResidentCycles - ResidentLastCycles)
                lastLeast = lastLeast ? std::min(lastLeast, now.privateKb) : now.privateKb;
            if (cycle % 100 == 0)
                Say("%d uses, %.0f KB private\n", cycle, now.privateKb);
        }
    }
    resident.Stop();
    CloseFront();
    if (done < ResidentCycles) {
        AddRow(residentFootprintRows, "| %s | could not be run: %d uses of %d | | | | | | |\n", name.c_str(), done,
               ResidentCycles);
        verdicts.push_back({ "resident: private bytes after 1,000 uses within 256 KB of after 10", name + " windows",
                             "not measured", false });
        return;
    }
    double growth = lastLeast - firstLeast;
    AddRow(residentFootprintRows, "| %s | %.0f | %.0f | %.0f | %.0f | %.0f | %+.0f | %.0f | %d |\n", name.c_str(),
           hidden.privateKb, tenth, now.privateKb, firstLeast, lastLeast, growth,
           now.peakWorkingSetKb, again);
    char text[160];
    std::snprintf(text, sizeof text, "%+.0f KB, the least of uses 1 to %d (%.0f KB) to the least of the last %d (%.0f KB)",
                  growth, ResidentFirstCycles, firstLeast, ResidentLastCycles, lastLeast);
    verdicts.push_back({ "resident: private bytes after 1,000 uses within 256 KB of after 10", name + " windows", text,
                         growth <= ResidentGrowthGoalKb });
}

static void RunPlans()
{
    for (const auto& plan : Plans) {
        if (!Chosen(plan) ||
            (!(plan.refreshRuns && Chosen("refresh")) && !(plan.startupRuns && Chosen("startup")) &&
             !(plan.typingRuns && Chosen("typing")) && !(plan.residentRuns && Chosen("resident")) &&
             !(plan.footprint && Chosen("footprint"))))
            continue;
        std::vector<Process> hosts;
        if (!OpenFixtures(plan, hosts)) {
            CloseFixtures(hosts);
            std::string name = DesktopName(plan);
            if (plan.refreshRuns)
                AddRow(refreshRows, "| %s | — | — | could not be run | | | | | | |\n", name.c_str());
            if (plan.startupRuns)
                AddRow(startupRows, "| could not be run | %s | | | | | | | | |\n", name.c_str());
            if (plan.residentRuns)
                AddRow(residentRows, "| %s | could not be run | | | | | | | | |\n", name.c_str());
            continue;
        }
        if (plan.refreshRuns && Chosen("refresh"))
            RefreshOn(plan);
        if (plan.refreshRuns && Chosen("refresh") && !baselineExe.empty())
            RefreshAgainstBaselineOn(plan);
        if (plan.startupRuns && Chosen("startup"))
            StartupOn(plan);
        if (plan.typingRuns && Chosen("typing"))
            TypingOn(plan);
        if (plan.residentRuns && Chosen("resident"))
            ResidentOn(plan);
        if (plan.footprint && Chosen("footprint")) {
            FootprintOn(plan);
            ResidentFootprintOn(plan);
        }
        CloseFixtures(hosts);
    }
}

static void PrintReport()
{
    std::printf("# Brindelle benchmarks\n\nWalk of the floors and of the walks timed beside the refresh: %s.\n\n",
                WalkName());
    std::printf("## Refresh: items in, beside walks of the same windows\n\n"
                "| Fixture windows | Walked | Listed | Refresh, ms | Refresh, µs/window | Bare walk, ms "
                "| Styled walk, ms | Refresh ÷ bare walk | Refresh ÷ styled walk | Runs |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n%s\n"
                "Refresh: from sending the refresh command to its answer, the list rebuilt. Bare walk: %s, on each "
                "window. Styled walk: the same with GetWindowLongA for both styles, the least the filter needs on a "
                "desktop of shown windows (beside hidden ones a program needs less: the extended style only where the "
                "style can pass). µs/window divides the median by the windows walked. Each ratio pairs a refresh with "
                "the walks of its round.\n\n",
                refreshRows.c_str(), WalkName());
    std::printf("## Refresh: painted, beside the styled listing floor's refresh\n\n"
                "| Fixture windows | Refresh painted, ms | Floor's refresh, items in, ms | Floor's refresh painted, ms "
                "| Items in ÷ floor's | Painted ÷ floor's painted | Painted ÷ styled walk | Floor lists as brindelle |\n"
                "|---|---:|---:|---:|---:|---:|---:|---|\n%s\n"
                "Painted: after the answer, the list has nothing left to paint and has then answered a message, so its "
                "paint has ended. The styled listing floor runs beside brindelle.exe and is refreshed in the same rounds; "
                "the last column compares the two lists item by item (text and handle), leaving out the entries for the "
                "benchmark's own windows.\n\n",
                paintedRows.c_str());
    std::printf("## Refresh: beside the full floor's refresh\n\n"
                "| Fixture windows | Items in, ms | Full floor's items in, ms | Items in ÷ full floor's | Painted, ms "
                "| Full floor's painted, ms | Painted ÷ full floor's | Full floor lists as brindelle |\n"
                "|---|---:|---:|---:|---:|---:|---:|---|\n%s\n"
                "The full floor does all that a correct refresh must, in brindelle's whole window: one EnumWindows; each "
                "window's style, extended style and UTF-16 title; the cloak of each visible window; a second "
                "EnumWindows after the reads, so that a window made a child meanwhile is not listed; the default filter "
                "and labels; only the windows of both snapshots listed, repainting held. It runs beside brindelle.exe "
                "and the styled listing floor and is refreshed in the same rounds; each ratio pairs the refreshes of "
                "one round.\n\n",
                fullFloorRows.c_str());
    if (!baselineExe.empty())
        std::printf("## Refresh: this exe against the baseline exe\n\n"
                    "| Fixture windows | Listed | Listed, baseline | Items in, ms | Items in, ms, baseline "
                    "| Items in ÷ baseline's | Painted, ms | Painted, ms, baseline | Painted ÷ baseline's | Runs |\n"
                    "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n%s\n"
                    "This exe: %s. Baseline: %s. Each ratio pairs the two refreshes of one round.\n\n",
                    baselineRefreshRows.c_str(), switcherExe.c_str(), baselineExe.c_str());
    std::printf("## Start-up: from CreateProcess to the window shown, its list ready and painted\n\n"
                "| Program | Fixture windows | Shown, ms | Ready, ms | Painted, ms | Ready ÷ styled floor's "
                "| Painted ÷ styled floor's | Ready ÷ full floor's | Painted ÷ full floor's | Runs |\n"
                "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|\n%s\n"
                "Ready: the bare floor's list-view answers; the other floors' and brindelle's lists hold items with "
                "item 0 selected; the peer's Applications list holds items. Painted: then the list has nothing left to "
                "paint and has answered a message. The styled listing floor is the least a correct listing does: "
                "brindelle's window and list-view, the title and both styles of every window, the default filter, the "
                "labels with their state words, each item's handle, item 0 selected, repainting held while it fills "
                "(beside hidden windows a program needs less: the extended style only where the style can pass). The "
                "five-control floor adds what brindelle's window must hold besides: the rich-edit text page, its "
                "library loaded first and the page hidden, and the three buttons. The full floor is the five-control "
                "floor doing all that a correct refresh must (see the refresh beside it above), its two libraries (rich "
                "edit, dwmapi) loaded from the system directory. The bare and titles floors are below "
                "what any correct program can do: the one lists nothing, the other every title unfiltered. Ratios pair "
                "the runs of one round.\n\n",
                startupRows.c_str());
    if (!baselineExe.empty())
        std::printf("## Start-up: this exe against the baseline exe\n\n"
                    "| Fixture windows | Ready, ms | Ready, ms, baseline | Ready ÷ baseline's | Painted, ms "
                    "| Painted, ms, baseline | Painted ÷ baseline's | Runs |\n"
                    "|---|---:|---:|---:|---:|---:|---:|---:|\n%s\n"
                    "From the start-up rounds above, in which the baseline takes its turn.\n\n",
                    baselineStartupRows.c_str());
    std::printf("## The resident key: from its press to the list walked anew and painted\n\n"
                "| Fixture windows | Listed | Key: shown, ms | Key: painted, ms | F5: painted, ms | Key ÷ F5, painted "
                "| Cold start: painted, ms | Key ÷ cold start, painted | Presses made again | Runs |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n%s\n"
                "brindelle.exe started with `%s`, hidden until the key. Key: Ctrl+Alt+W given with SendInput while the "
                "driver's own window is in front, to the program's window shown in front (its list walked before the show) "
                "and then painted as a refresh is. F5: given with SendInput while the program is shown, its last walk's "
                "icons in, to the list walked anew (the icons' property no longer holds that walk's number) and painted. "
                "Cold start: brindelle.exe without the parameter, from CreateProcess to its list painted, in the same "
                "round; each round starts a resident program, uses it once untimed, then times the key and F5, the icons "
                "waited for after each. Presses made again: presses that reached the window in front as plain keys (under "
                "Wine the keyboard's state is now and then taken again from the X server between the synthetic presses), "
                "made again untimed.\n\n",
                residentRows.c_str(), ResidentParameters);
    std::printf("## Icons: from the painted list to all its icons shown\n\n"
                "| Fixture windows | After | All icons shown and painted, ms | Runs |\n"
                "|---|---|---:|---|\n%s\n"
                "From the list painted to the main window's property `%s` holding the walk's number (its icons all handed "
                "to the list) and the list painted again. The fixture windows belong to %d programs, each a copy of one "
                "window host with an icon group of five sizes in its file; under Wine every listed window's icon comes "
                "from its program's file or is the default one. After a start-up every icon is new; after a refresh or "
                "the key the rows keep their images while the icons are found again.\n\n",
                iconsRows.c_str(), IconsShownProperty, FixturePrograms);
    std::printf("## Typing: a key that narrows the list, beside a refresh of the same desktop\n\n"
                "| Fixture windows | Listed | One found: answered, ms | One found: painted, ms | All found: answered, ms "
                "| All found: painted, ms | Refresh painted, ms | One found ÷ refresh, painted | All found ÷ refresh, painted "
                "| One found while icons arrive: painted, ms | Keys while icons arrive | Runs |\n"
                "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|\n%s\n"
                "One found: the key q, which leaves the one window of the desktop with a q in its title (the driver's own). "
                "All found: a space, which every window's label holds. Answered: the character posted to the list as the "
                "toolkit hands it over, then two messages sent after it answered (the second only once the character "
                "was handled); painted: then the list painted as well. Each key is taken back by a Backspace before the "
                "next turn; the refresh walks the windows again, the keys do not. These keys come once the refresh's icons "
                "are in. While icons arrive: the key q after a refresh's paint, once the icon worker has begun (a thread "
                "of the program other than its first has used CPU time since the paint), counted only where the icons "
                "were still not all in once the key had been painted.\n\n",
                typingRows.c_str());
    std::printf("## Footprint (GetProcessMemoryInfo from the driver)\n\n"
                "| Program | Exe, KB | Private, KB, started | Peak working set, KB, started "
                "| Private, KB, after %d refreshes | Private, KB, after %d | Peak working set, KB, after %d "
                "| Private growth, KB, %d to %d |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|\n%s\n"
                "On the desktop of %s fixture windows. Private: Wine's count of the process's own (anonymous) memory. "
                "Growth is counted from refresh %d on, after the heap has settled. Each refresh is waited for until "
                "painted.\n\n",
                FootprintWarmUp, FootprintRefreshes, FootprintRefreshes, FootprintWarmUp, FootprintRefreshes,
                footprintRows.c_str(), footprintDesktop.c_str(), FootprintWarmUp);
    std::printf("## Footprint of the resident program over %d uses\n\n"
                "| Fixture windows | Private, KB, hidden at start | After use %d | After use %d | Least of uses 1 to %d "
                "| Least of the last %d | Growth, KB, least to least | Peak working set, KB | Presses made again |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n%s\n"
                "Each use: the key, the list painted, its icons in, Escape, the window hidden; private bytes read after "
                "each. A hidden window may hold for some uses a block of about 1 MB, its drawing surface's, which Wine "
                "releases later, so single readings jump by it: growth is judged from the least of the first uses to "
                "the least of the last ones.\n\n",
                ResidentCycles, ResidentFirstCycles, ResidentCycles, ResidentFirstCycles, ResidentLastCycles,
                residentFootprintRows.c_str());
    // Each goal's desktops together, in the order they were run.
    std::stable_sort(verdicts.begin(), verdicts.end(), [](const Verdict& a, const Verdict& b) { return a.goal < b.goal; });
    std::printf("## Goals\n\n| Goal | Fixture windows | Measured | Met |\n|---|---|---|---|\n");
    for (const auto& verdict : verdicts)
        std::printf("| %s | %s | %s | %s |\n", verdict.goal.c_str(), verdict.desktop.c_str(), verdict.measured.c_str(),
                    verdict.met ? "yes" : "no");
    std::printf("\n");
}

// "a,b,c" as its parts.
static std::vector<std::string> Split(const char* list)
{
    std::vector<std::string> parts;
    for (const char* at = list;; at++) {
        const char* comma = std::strchr(at, ',');
        parts.emplace_back(at, comma ? comma : at + std::strlen(at));
        if (!comma)
            return parts;
        at = comma;
    }
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_driver SWITCHER_EXE [quick] [--baseline=EXE] [--walk=snapshot] "
                             "[--only=BENCHMARKS] [--windows=COUNTS]\n");
        return 2;
    }
    switcherExe = argv[1];
    for (int i = 2; i < argc; i++) {
        if (!std::strcmp(argv[i], "quick"))
            quick = true;
        else if (!std::strncmp(argv[i], "--baseline=", 11))
            baselineExe = argv[i] + 11;
        else if (!std::strcmp(argv[i], "--walk=snapshot"))
            snapshotWalk = true;
        else if (!std::strncmp(argv[i], "--only=", 7))
            only = Split(argv[i] + 7);
        else if (!std::strncmp(argv[i], "--windows=", 10))
            for (const std::string& count : Split(argv[i] + 10))
                desktops.push_back(std::atoi(count.c_str()));
    }
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    benchDir = self;
    benchDir.erase(benchDir.find_last_of("\\/") + 1);
    floorExe = benchDir + "bench_floor.exe";
    iconHostExe = benchDir + "bench_icon_host.exe";
    for (int count : desktops)
        if (std::none_of(std::begin(Plans), std::end(Plans), [&](const Plan& plan) { return plan.windows == count; })) {
            Say("no desktop of %d windows: the desktops have 20, 100, 300, 1000, 2000 or 5000\n", count);
            return 2;
        }
    if (!MakeFixturePrograms())
        return 1;
    Say("walk: %s\n", WalkName());
    Say("Wine's taskmgr.exe, the peer, faults now and then as it closes: the \"Unhandled page fault\" lines are its own\n");
    RunPlans();
    PrintReport();
    return 0;
}
