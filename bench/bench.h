// What the benchmark driver's plumbing offers its benchmarks: the run's options, measuring, processes,
// CPU time, the fixture desktops, the programs timed and their lists, memory, keys and the report.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

// ---- the desktops and the run's options (driver.cpp) ----

// A fixture desktop: its shown windows and the hidden windows beside them.
struct Desktop {
    int windows, hidden;
};

// A desktop a benchmark runs on, and its rounds there; a list of them ends with a row of 0 windows.
struct DesktopRounds {
    Desktop desktop;
    int rounds;
};

// Real desktops keep a few hundred hidden windows beside the shown ones; the rows with them show what
// reading the extended style only where the style can pass is worth.
static const int HiddenBeside = 300;

extern std::string benchDir, switcherExe, floorExe, baselineExe, iconHostExe;
extern bool quick, snapshotWalk;
extern std::vector<std::string> only;   // the benchmarks chosen; all when empty
extern std::vector<int> desktops;       // the numbers of shown windows of the desktops chosen; all when empty

bool Chosen(const char* benchmark);

// "2,000" or "2,000 + 300 hidden"; SizeName gives the first part alone.
std::string SizeName(int windows);
std::string DesktopName(const Desktop& desktop);

// ---- measuring (measure.cpp) ----

double NowMs();

struct Summary {
    double median = 0, min = 0, max = 0;
    bool empty = true;
};

// A run that did not happen is kept as 0, so that runs stay paired; it counts nowhere.
std::vector<double> Valid(std::vector<double> values);
Summary Summarize(const std::vector<double>& all);
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b);
Summary Ratio(const std::vector<double>& a, const std::vector<double>& b);
// "12.3 [11.9–14.0]" with the given number of decimals; "—" when empty.
std::string Format(const Summary& s, int decimals, const char* suffix = "");
std::string Times(const Summary& s);

// Progress on stderr, with the seconds since the driver started.
void Say(const char* format, ...);

template <typename Condition>
bool WaitFor(Condition done, DWORD timeoutMs)
{
    for (double begin = NowMs(); !done(); Sleep(1))
        if (NowMs() - begin > timeoutMs)
            return false;
    return true;
}

static const DWORD ReadyTimeoutMs = 30000;

// ---- processes (processes.cpp) ----

struct Process {
    PROCESS_INFORMATION info = {};
    bool running = false;
    std::string commandLine;
};

bool Launch(const std::string& commandLine, Process& process);
bool Exited(const Process& process);
// Asks the program to close through its window and waits for the process; forces it if it lingers.
// A code the program ended with is said on stderr, unless asked not to.
void End(Process& process, HWND window, bool sayCode = true);
// Ends it as End does, the driver attached as its debugger while it closes: true when it faulted (Wine
// then says nothing of the fault on the terminal, where its own words would read as the driver's).
bool EndWatchingFaults(Process& process, HWND window);
std::string Quoted(const std::string& path);

// ---- CPU time (cpu_time.cpp) ----

// The process's threads, opened to read their CPU time, its first one left out unless asked for.
std::vector<HANDLE> ThreadsOf(const Process& process, bool first);
uint64_t CpuTime(const std::vector<HANDLE>& threads);
void CloseAll(std::vector<HANDLE>& handles);

// Finding icons and opening fixture windows take as long as the machine makes them: each is followed
// while its process uses CPU time, read every BusyCheckMs, and given up after IconStallMs without for
// the icons, ReadyTimeoutMs for the windows.
static const DWORD IconStallMs = 10000, BusyCheckMs = 500;

// Work that takes as long as the machine makes it is followed while its process uses CPU time: its
// threads are read every BusyCheckMs, first only then, so that the watching adds little to the work, and
// the wait is given up after so long without any use, or when the process ends.
template <typename Condition>
bool WaitWhileBusy(const Process& process, Condition done, DWORD stallMs)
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

// ---- fixture windows (fixtures.cpp) ----

// Each desktop's windows are shared out among this many fixture programs, copies of one window host
// with an icon in its file, opened side by side: each walk reads that many files' icons.
static const int FixturePrograms = 8;

bool MakeFixturePrograms();
bool OpenFixtures(const Desktop& desktop, std::vector<Process>& hosts);
void CloseFixtures(std::vector<Process>& hosts);

// ---- the programs timed (programs.cpp) ----

// What the switcher offers from outside: its main window class and the list control.
static const char SwitcherClass[] = "BrindelleWindow";

enum Subject { BareFloor, TitlesFloor, StyledFloor, ControlsFloor, FullFloor, NamesFloor, Switcher, Baseline, Peer,
               Resident, ResidentFloor, ReleaseResident, SubjectCount };

struct SubjectInfo {
    const char* name;
    const char* windowClass;
    const char* floorListing;   // the floor's arguments, or null for another program
    bool ownWalk;               // a floor whose walk is always its own, whatever the walk chosen
};
extern const SubjectInfo Subjects[];

// The resident program's parameters after its path, and the key they name, pressed with SendInput; the
// parameters that switch on release besides.
extern const char ResidentParameters[], ReleaseParameters[];
static const WORD ResidentModifiers[] = { VK_CONTROL, VK_MENU }, ResidentKey = 'W';

std::string CommandLine(Subject subject);
// The program's main window among its first thread's top-level windows.
HWND MainWindowOf(const Process& process, Subject subject);
HWND ListOf(HWND window, Subject subject);
// A message to the other program, answered once it pumps messages again; -1 when it does not.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs = 10000);
// Nothing of the list is left to paint, and then its thread has answered a message.
bool WaitPainted(HWND list, double begin);

struct Start {
    double shownMs = 0, readyMs = 0, paintedMs = 0;   // from CreateProcess; 0 when not reached
    double iconsMs = 0;                                // from painted to all icons shown; 0 when none
    bool icons = false;                                // the program finds icons
};

// Starts the program and watches it until its list is painted (or the deadline); leaves it running.
Start StartAndWatch(Subject subject, Process& process, HWND& window);

// Items in: the refresh command answered, the list rebuilt. Painted: then the list painted as well.
// Icons: from painted to all the walk's icons shown, where the program finds them.
struct Refresh {
    double itemsMs = 0, paintedMs = 0, iconsMs = 0;
};

struct Running {
    Process process;
    HWND window = nullptr, list = nullptr;
    bool icons = false;   // it finds each listed window's icon after the list has painted
    bool Start(Subject subject);
    void Stop() { End(process, window); }
};

// The refresh command, timed to the items in and the list painted; the icons are waited for unless
// asked not to, so that no search goes on beside what is timed next.
Refresh TimedRefresh(const Running& program, bool untilIcons = true);

// ---- the icons (icons.cpp) ----

// The main window's property holds the walk's number once all its icons are in the list.
extern const char IconsShownProperty[];
uintptr_t IconsShownWalk(HWND window);
// Builds that find icons give their list small images from the start; builds before them give none.
bool FindsIcons(HWND window, HWND list);
// From a painted list to all its icons shown and painted, in ms; 0, said loudly, when they never come.
double IconsShownMs(const Process& process, HWND window, HWND list);
// A row of the icons' table: what came before the painted list, and from it to all icons shown.
void AddIconsRow(const Desktop& desktop, const char* after, const std::vector<double>& ms, int runs);

// ---- reading a list of another process (remote_list.cpp) ----

// "yes, N items" when the floor lists what the switcher lists, leaving aside the benchmark's own
// programs' windows; "**no**, from item N" otherwise, said on stderr. Both lists hold as many rows.
std::string SameListing(HWND switcherList, HWND floorList, const std::vector<HWND>& programs);

// ---- memory (memory.cpp) ----

struct Memory {
    double privateKb = 0, peakWorkingSetKb = 0;
};

Memory MemoryOf(const Process& process);
double FileKb(const std::string& path);

// ---- keys and the resident program's uses (keys.cpp) ----

// The window in front when the key is pressed: the driver's own, on a thread of its own; with another
// window of the driver's beside it, for a tap to bring forward.
bool OpenFront(bool windowUsedBefore = false);
void CloseFront();
// Pressed as a user presses it: the resident key with its modifiers, or a key alone.
void SendKeys(WORD key, bool withModifiers);
bool MakeForeground(HWND window);
// Started with its key, the program waits hidden.
bool StartResident(Running& resident, Subject subject = Resident);

// From the key's press, with the driver's window in front, to the program's window shown in front and
// to its list painted; presses that reached the window in front as plain keys, made again.
struct CallUp {
    double shownMs = 0, paintedMs = 0;
    int pressedAgain = 0;
};
CallUp TimedCallUp(const Running& resident);
// A tap of the key (its modifiers and it pressed and all let go at once) with the driver's window in front
// and another of its windows used before: to that one in front and the program hidden. 0 when it did
// not come forward; shown tells that the program showed its list and kept it (a build that does not
// switch on release).
double TimedTap(const Running& resident, bool& shown, int& pressedAgain);
// Escape, the query empty, ends the use: the window hides.
bool Hide(const Running& resident);
// One use, untimed: called up, its icons in (where it finds them), hidden again.
bool UseOnce(const Running& resident, int& pressedAgain);

// ---- the report (report.cpp) ----

// A table of the report: its rows gathered desktop by desktop, printed at the end.
struct Table {
    std::string heading, columns;    // the "## " line's text; the header row and the alignment row
    int desktopColumn;               // the column that names the desktop, -1 when none does
    const DesktopRounds* planned;    // the desktops its benchmark runs on, or null
    struct Row {
        int windows;                 // the desktop's shown windows, 0 when no column names it
        std::string text;
    };
    std::vector<Row> rows;
};

// One formatted row, kept under the desktop's number of windows.
void AddRow(Table& table, const Desktop& desktop, const char* format, ...);
// The table with its note.
void PrintTable(const Table& table, const std::string& note);
// What was not run on a desktop whose fixture windows did not open, for the tables of its benchmarks.
void DesktopNotOpened(const Desktop& desktop);
bool Planned(const DesktopRounds* planned, const Desktop& desktop);

struct Verdict {
    std::string goal, desktop, measured;
    bool met;
};
extern std::vector<Verdict> verdicts;

// Judged on the median as printed, to two decimals, so that the verdict agrees with the figure beside it.
void Judge(const std::string& goal, const Desktop& desktop, const Summary& ratio, double most);
void JudgeMs(const std::string& goal, const Desktop& desktop, const Summary& ms, double most);
void PrintGoals();

template <size_t N>
bool IsGoalDesktop(const Desktop& desktop, const int (&windows)[N])
{
    return !desktop.hidden && std::find(std::begin(windows), std::end(windows), desktop.windows) != std::end(windows);
}

// ---- the benchmarks, one file each ----

// The walk of the floors and of the walks timed beside the refresh (refresh.cpp).
const char* WalkName();

extern const DesktopRounds RefreshDesktops[], StartupDesktops[], TypingDesktops[], ResidentDesktops[], FootprintDesktops[];
void RefreshOn(const Desktop& desktop, int runs);
void StartupOn(const Desktop& desktop, int runs);
void TypingOn(const Desktop& desktop, int runs);
void ResidentOn(const Desktop& desktop, int runs);
void FootprintOn(const Desktop& desktop, int runs);
void PrintRefresh();
void PrintStartup();
void PrintTyping();
void PrintResident();
void PrintIcons();
void PrintFootprint();
