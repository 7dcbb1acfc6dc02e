// The footprint benchmark: brindelle's memory over 1,000 refreshes beside the floors' at start, and the
// resident program's over 1,000 uses; its tables and goals.
#include "bench.h"

#include <cstdarg>
#include <cstdio>

// Both tables point at this list. It holds one desktop, 100 windows shown and none hidden beside,
// and ends with an empty entry.
const DesktopRounds FootprintDesktops[] = {
    /* shown, hidden beside    rounds */
    { { 100,  0 },             1 },
    {},
};

// Growth is taken between these two counts, so it covers the last 900 refreshes. The verdict's
// name spells out 1,000 by hand and has to follow a change here.
static const int FootprintWarmUp = 100, FootprintRefreshes = 1000;
// The resident program's memory: the least private bytes of the first cycles against the least of the
// last ones, since a hidden window may hold its drawing surface's block (about 1 MB) for some cycles.
static const int ResidentCycles = 1000, ResidentFirstCycles = 10, ResidentLastCycles = 100;
// The bound is inclusive: growth of exactly 256 KB passes. Both resident verdicts spell out this
// figure and the cycle counts in their names.
static const double ResidentGrowthGoalKb = 256;

// The attribute lets the compiler check the arguments against the format; it sits on a separate
// declaration because GCC does not take it there on a definition.
static std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
static std::string Text(const char* format, ...)
{
    // vsnprintf cuts anything past 1,023 characters without a word, so table heads and notes made
    // here must stay shorter.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// Filled during static initialization, before main. The head has eight columns, and the rows added
// in RefreshFootprintOn must keep to them.
static Table FootprintTable = {
    "Footprint (GetProcessMemoryInfo from the driver)",
    Text("| Program | Exe, KB | Private, KB, started | Peak working set, KB, started "
         "| Private, KB, after %d refreshes | Private, KB, after %d | Peak working set, KB, after %d "
         "| Private growth, KB, %d to %d |\n"
         "|---|---:|---:|---:|---:|---:|---:|---:|",
         FootprintWarmUp, FootprintRefreshes, FootprintRefreshes, FootprintWarmUp, FootprintRefreshes),
    -1, FootprintDesktops, {}
};
static Table ResidentFootprintTable = {
    Text("Footprint of the resident program over %d uses", ResidentCycles),
    Text("| Fixture windows | Private, KB, hidden at start | After use %d | After use %d | Least of uses 1 to %d "
         "| Least of the last %d | Growth, KB, least to least | Peak working set, KB | Presses made again |\n"
         "|---|---:|---:|---:|---:|---:|---:|---:|---:|",
         ResidentFirstCycles, ResidentCycles, ResidentFirstCycles, ResidentLastCycles),
    0, FootprintDesktops, {}
};
// Set by RefreshFootprintOn and read by PrintFootprint for its note; the last desktop measured
// wins, and "no" stands if none was.
static std::string footprintDesktop = "no";

static void RefreshFootprintOn(const Desktop& desktop)
{
    footprintDesktop = DesktopName(desktop);
    Say("footprint with %s fixture windows\n", footprintDesktop.c_str());
    Running switcher;
    if (switcher.Start(Switcher)) {
        // `warm` is read only once the 100th refresh is painted; a run that ends sooner leaves it
        // as constructed, and the verdict then fails on `done`.
        Memory started = MemoryOf(switcher.process), warm;
        int done = 0;
        // The first refresh without a painted time ends the loop and is not counted: if the 400th
        // fails, `done` is 399, the row is still added and the verdict fails.
        for (int i = 0; i < FootprintRefreshes && TimedRefresh(switcher).paintedMs; i++)
            if (++done == FootprintWarmUp)
                warm = MemoryOf(switcher.process);
        Memory after = MemoryOf(switcher.process);
        // The first refreshes may settle the heap; growth that goes on after them is what would be a leak.
        double growth = after.privateKb - warm.privateKb;
        AddRow(FootprintTable, desktop, "| brindelle.exe | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %+.0f |\n",
               FileKb(switcherExe), started.privateKb, started.peakWorkingSetKb, warm.privateKb, after.privateKb,
               after.peakWorkingSetKb, growth);
        char text[160];
        std::snprintf(text, sizeof text, "%+.0f KB private from refresh %d to %d (%+.0f KB from start-up), peak working set %+.0f KB",
                      growth, FootprintWarmUp, done, after.privateKb - started.privateKb,
                      after.peakWorkingSetKb - started.peakWorkingSetKb);
        // Any growth above zero fails, while shrinking passes: 5,000 KB at refresh 100 and 4,980
        // KB at the end gives -20.
        verdicts.push_back({ "no growth over 1,000 refreshes", footprintDesktop + " windows", text,
                             done == FootprintRefreshes && growth <= 0 });
    }
    // Called even when Start failed, and before the floors run, so that each program is measured
    // without the one before it.
    switcher.Stop();
    // The floors are read once, right after their start; the four columns about refreshes stay
    // blank for them.
    for (Subject floor : { NamesFloor, FullFloor, StyledFloor, BareFloor }) {
        Running running;
        if (running.Start(floor)) {
            Memory started = MemoryOf(running.process);
            AddRow(FootprintTable, desktop, "| %s | %.0f | %.0f | %.0f | | | | |\n", Subjects[floor].name,
                   FileKb(floorExe), started.privateKb, started.peakWorkingSetKb);
        }
        running.Stop();
    }
}

// Private bytes after each of 1,000 uses (called up, its icons in, hidden). Judged on the least of the
// first cycles against the least of the last ones: a hidden window may hold for some cycles a block of
// about 1 MB, its drawing surface's, which Wine releases later.
static void ResidentFootprintOn(const Desktop& desktop)
{
    std::string name = DesktopName(desktop);
    Say("the resident program's memory over %d uses with %s fixture windows\n", ResidentCycles, name.c_str());
    Running resident;
    Memory hidden, now;
    double tenth = 0, firstLeast = 0, lastLeast = 0;
    int done = 0, again = 0;
    // The front window has to exist first, since each use begins by bringing it forward. A build
    // that finds no icons is not cycled: `done` stays 0 and the run is reported as not measured.
    if (OpenFront() && StartResident(resident) && resident.icons) {
        hidden = MemoryOf(resident.process);
        for (; done < ResidentCycles && UseOnce(resident, again); done++) {
            now = MemoryOf(resident.process);
            // `done` rises only after the body, so the use just finished is number `done` + 1.
            int cycle = done + 1;
            if (cycle <= ResidentFirstCycles)
                firstLeast = cycle == 1 ? now.privateKb : std::min(firstLeast, now.privateKb);
            if (cycle == ResidentFirstCycles)
                tenth = now.privateKb;
            // Uses 901 to 1,000 count here, and 0 means no reading has been taken yet.
            if (cycle > ResidentCycles - ResidentLastCycles)
                lastLeast = lastLeast ? std::min(lastLeast, now.privateKb) : now.privateKb;
            if (cycle % 100 == 0)
                Say("%d uses, %.0f KB private\n", cycle, now.privateKb);
        }
    }
    // Both are closed on the failed paths too; CloseFront copes with a window or thread that was
    // never made.
    resident.Stop();
    CloseFront();
    // A short run must not reach the growth below: stopped at use 500, `lastLeast` would still be
    // 0 and the negative growth would pass.
    if (done < ResidentCycles) {
        AddRow(ResidentFootprintTable, desktop, "| %s | could not be run: %d uses of %d | | | | | | |\n", name.c_str(),
               done, ResidentCycles);
        verdicts.push_back({ "resident: private bytes after 1,000 uses within 256 KB of after 10", name + " windows",
                             "not measured", false });
        return;
    }
    // With 3,000 KB as the first least and 3,100 KB as the last, growth is 100 KB, even if some of
    // the last readings stood at 4,100.
    double growth = lastLeast - firstLeast;
    AddRow(ResidentFootprintTable, desktop, "| %s | %.0f | %.0f | %.0f | %.0f | %.0f | %+.0f | %.0f | %d |\n",
           name.c_str(), hidden.privateKb, tenth, now.privateKb, firstLeast, lastLeast, growth, now.peakWorkingSetKb,
           again);
    char text[160];
    std::snprintf(text, sizeof text, "%+.0f KB, the least of uses 1 to %d (%.0f KB) to the least of the last %d (%.0f KB)",
                  growth, ResidentFirstCycles, firstLeast, ResidentLastCycles, lastLeast);
    verdicts.push_back({ "resident: private bytes after 1,000 uses within 256 KB of after 10", name + " windows", text,
                         growth <= ResidentGrowthGoalKb });
}

// The second parameter is not used: each call makes one run of each kind.
void FootprintOn(const Desktop& desktop, int)
{
    RefreshFootprintOn(desktop);
    ResidentFootprintOn(desktop);
}

void PrintFootprint()
{
    PrintTable(FootprintTable,
               Text("On the desktop of %s fixture windows. Private: Wine's count of the process's own (anonymous) "
                    "memory. Growth is counted from refresh %d on, after the heap has settled. Each refresh is waited "
                    "for until painted.",
                    footprintDesktop.c_str(), FootprintWarmUp));
    PrintTable(ResidentFootprintTable,
               "Each use: the key, the list painted, its icons in, Escape, the window hidden; private bytes read after "
               "each. A hidden window may hold for some uses a block of about 1 MB, its drawing surface's, which Wine "
               "releases later, so single readings jump by it: growth is judged from the least of the first uses to "
               "the least of the last ones.");
}
