// Benchmark driver: starts the fixture programs, brindelle.exe, the floor programs and Wine's task
// manager, times them from outside, and prints markdown tables of refresh time, start-up latency, typing,
// the resident key, the icons and footprint on stdout (progress goes to stderr). Figures are medians
// with [min–max] over interleaved runs, and every ratio pairs runs made side by side, so a noisy machine
// moves both sides together. This file holds the options, the table of benchmarks and the run over the
// desktops; each benchmark is a file of its own, the plumbing they share is declared in bench.h.
// Usage: bench_driver SWITCHER_EXE [quick] [--baseline=EXE] [--walk=snapshot] [--only=BENCHMARKS]
//        [--windows=COUNTS]
//   quick: few runs, to try the harness itself; --baseline: also time the refresh and start-up of another
//   build of the switcher (the one before a change) against this one, on the same fixture windows;
//   --walk=snapshot: the walks and the floors take the windows from one EnumWindows and read titles with
//   GetWindowTextW, instead of the GetWindow chain with GetWindowTextA (the full floor always walks its two
//   EnumWindows snapshots); --only: some of refresh, startup, typing, resident and footprint, joined by
//   commas, alone (the report leaves the others' tables out); --windows: only the desktops of these
//   numbers of shown windows, joined by commas (say 20,300): each table then has a row for each, which
//   says "not run at this size" where its benchmark does not run on that desktop.
#include "bench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string benchDir, switcherExe, floorExe, baselineExe, iconHostExe;
bool quick, snapshotWalk;
std::vector<std::string> only;
std::vector<int> desktops;

static const struct Benchmark {
    const char* name;                // as --only names it; null for one timed within the others
    const DesktopRounds* desktops;   // where it runs, and its rounds there
    void (*run)(const Desktop&, int runs);
    void (*print)();
} Benchmarks[] = {
    /* name         desktops and rounds  runs on a desktop  prints its tables */
    { "refresh",    RefreshDesktops,     RefreshOn,         PrintRefresh },
    { "startup",    StartupDesktops,     StartupOn,         PrintStartup },
    { "typing",     TypingDesktops,      TypingOn,          PrintTyping },
    { "resident",   ResidentDesktops,    ResidentOn,        PrintResident },
    { nullptr,      nullptr,             nullptr,           PrintIcons },      // after refreshes, start-ups, keys
    { "footprint",  FootprintDesktops,   FootprintOn,       PrintFootprint },
};

bool Chosen(const char* benchmark) { return only.empty() || std::find(only.begin(), only.end(), benchmark) != only.end(); }

static bool Chosen(const Desktop& desktop)
{
    return desktops.empty() || std::find(desktops.begin(), desktops.end(), desktop.windows) != desktops.end();
}

static bool Chosen(const Benchmark& benchmark) { return benchmark.name && Chosen(benchmark.name); }

static int Runs(int planned) { return quick ? std::min(planned, 3) : planned; }

static int RoundsOn(const Benchmark& benchmark, const Desktop& desktop)
{
    for (const DesktopRounds* planned = benchmark.desktops; planned && planned->desktop.windows; planned++)
        if (planned->desktop.windows == desktop.windows && planned->desktop.hidden == desktop.hidden)
            return planned->rounds;
    return 0;
}

std::string SizeName(int windows)
{
    char text[24];
    if (windows >= 1000)
        std::snprintf(text, sizeof text, "%d,%03d", windows / 1000, windows % 1000);
    else
        std::snprintf(text, sizeof text, "%d", windows);
    return text;
}

std::string DesktopName(const Desktop& desktop)
{
    std::string name = SizeName(desktop.windows);
    if (desktop.hidden)
        name += " + " + std::to_string(desktop.hidden) + " hidden";
    return name;
}

// Every benchmark's desktops, fewest windows first, each once.
static std::vector<Desktop> AllDesktops()
{
    std::vector<Desktop> all;
    for (const Benchmark& benchmark : Benchmarks)
        for (const DesktopRounds* planned = benchmark.desktops; planned && planned->desktop.windows; planned++)
            if (std::none_of(all.begin(), all.end(), [&](const Desktop& desktop) {
                    return desktop.windows == planned->desktop.windows && desktop.hidden == planned->desktop.hidden;
                }))
                all.push_back(planned->desktop);
    std::sort(all.begin(), all.end(), [](const Desktop& a, const Desktop& b) {
        return a.windows != b.windows ? a.windows < b.windows : a.hidden < b.hidden;
    });
    return all;
}

// Opening thousands of windows takes a minute, so each desktop is opened once for every benchmark that
// uses it.
static void RunDesktops()
{
    for (const Desktop& desktop : AllDesktops()) {
        if (!Chosen(desktop) || std::none_of(std::begin(Benchmarks), std::end(Benchmarks), [&](const Benchmark& benchmark) {
                return Chosen(benchmark) && RoundsOn(benchmark, desktop);
            }))
            continue;
        std::vector<Process> hosts;
        if (!OpenFixtures(desktop, hosts)) {
            CloseFixtures(hosts);
            DesktopNotOpened(desktop);
            continue;
        }
        for (const Benchmark& benchmark : Benchmarks)
            if (Chosen(benchmark) && RoundsOn(benchmark, desktop))
                benchmark.run(desktop, Runs(RoundsOn(benchmark, desktop)));
        CloseFixtures(hosts);
    }
}

static void PrintReport()
{
    std::printf("# Brindelle benchmarks\n\nWalk of the floors and of the walks timed beside the refresh: %s.\n\n",
                WalkName());
    for (const Benchmark& benchmark : Benchmarks)
        if (!benchmark.name || Chosen(benchmark.name))
            benchmark.print();
    PrintGoals();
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
    std::vector<Desktop> all = AllDesktops();
    for (int count : desktops)
        if (std::none_of(all.begin(), all.end(), [&](const Desktop& desktop) { return desktop.windows == count; })) {
            Say("no desktop of %d windows: the desktops have 20, 100, 300, 1000, 2000 or 5000\n", count);
            return 2;
        }
    if (!MakeFixturePrograms())
        return 1;
    Say("walk: %s\n", WalkName());
    RunDesktops();
    PrintReport();
    return 0;
}
