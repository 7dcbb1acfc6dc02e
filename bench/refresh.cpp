// The refresh benchmark: the refresh command of brindelle.exe, timed beside the walks of the same
// windows made by the driver and the refreshes of the styled listing and full floors run beside it, and
// against a baseline build; its tables and its goal.
#include "bench.h"

#include <commctrl.h>

#include <cstdio>

// The round counts are odd, so as long as no round fails a median is a time really measured, not
// the mean of two. The larger desktops get fewer rounds. Each table below refers to this same
// list.
const DesktopRounds RefreshDesktops[] = {
    /* shown, hidden beside    rounds */
    { { 20,   0 },             21 },
    { { 100,  0 },             21 },
    { { 100,  HiddenBeside },  21 },
    { { 1000, 0 },             11 },
    { { 1000, HiddenBeside },  11 },
    { { 2000, 0 },             11 },
    { { 5000, 0 },             9 },
    {},
};

// Judged on the desktops without hidden windows, against the full floor with program names, which does
// all that a correct refresh must and nothing more.
static const double RefreshGoal = 1.05;
// Compared with the desktop in RefreshOn: a size that no desktop run has is never judged.
static const int RefreshGoalWindows[] = { 20, 2000 };
// The icons are found after the paint: the refresh to the painted list stays within 2 % of the
// baseline's (the build before them), paired in the same rounds.
static const double BaselineGoal = 1.02;
static const int BaselineGoalWindows[] = { 20, 2000 };

// Ten columns. The heading, the alignment row and both of RefreshOn's row formats, the one for
// programs that could not be run included, have to change together, or the cells no longer fall
// under their headings.
static Table RefreshTable = {
    "Refresh: items in, beside walks of the same windows",
    "| Fixture windows | Walked | Listed | Refresh, ms | Refresh, µs/window | Bare walk, ms "
    "| Styled walk, ms | Refresh ÷ bare walk | Refresh ÷ styled walk | Runs |\n"
    "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    0, RefreshDesktops, {}
};
// The ratio to the styled walk sets a time that includes filling and painting a list over one that
// only reads windows, so it is no like-for-like comparison as the two before it are.
static Table PaintedTable = {
    "Refresh: painted, beside the styled listing floor's refresh",
    "| Fixture windows | Refresh painted, ms | Floor's refresh, items in, ms | Floor's refresh painted, ms "
    "| Items in ÷ floor's | Painted ÷ floor's painted | Painted ÷ styled walk | Floor lists as brindelle |\n"
    "|---|---:|---:|---:|---:|---:|---:|---|",
    0, RefreshDesktops, {}
};
static Table FullFloorTable = {
    "Refresh: beside the full floor's refresh",
    "| Fixture windows | Items in, ms | Full floor's items in, ms | Items in ÷ full floor's | Painted, ms "
    "| Full floor's painted, ms | Painted ÷ full floor's | Full floor lists as brindelle |\n"
    "|---|---:|---:|---:|---:|---:|---:|---|",
    0, RefreshDesktops, {}
};
static Table NamesFloorTable = {
    "Refresh: beside the full floor with program names",
    "| Fixture windows | Items in, ms | Names floor's items in, ms | Items in ÷ names floor's | Painted, ms "
    "| Names floor's painted, ms | Painted ÷ names floor's | Full floor ÷ names floor's, items in "
    "| Names floor lists as brindelle |\n"
    "|---|---:|---:|---:|---:|---:|---:|---:|---|",
    0, RefreshDesktops, {}
};
// Gets rows only when a baseline exe is given, and is printed under the same condition.
static Table BaselineTable = {
    "Refresh: this exe against the baseline exe",
    "| Fixture windows | Listed | Listed, baseline | Items in, ms | Items in, ms, baseline "
    "| Items in ÷ baseline's | Painted, ms | Painted, ms, baseline | Painted ÷ baseline's | Runs |\n"
    "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    0, RefreshDesktops, {}
};

// ---- the walks: a refresh's floors ----

struct WalkVisit {
    void (*read)(HWND);
    int walked;
};

// Both kinds of walk come through here, as the callback of EnumWindows or called directly, so the
// work done for each window is the same. TRUE keeps EnumWindows going; the chain ignores it.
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
    // The snapshot hands over the windows through the callback, while the chain asks for each next
    // window from the one before. FindWindowA with neither class nor title gives the topmost
    // window, where the chain starts.
    if (snapshotWalk)
        EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit));
    else
        for (HWND window = FindWindowA(nullptr, nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
            VisitWindow(window, reinterpret_cast<LPARAM>(&visit));
    return visit.walked;
}

static void ReadTitle(HWND window)
{
    // The title is read for its cost alone and thrown away. The W or A call goes with the kind of
    // walk, as WalkName tells the reader. The limit of 256 counts the terminating null, so at most
    // 255 characters are copied.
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
    // Nothing uses the two values: volatile keeps them stored all the same, and the casts to void
    // quiet the warning about unused variables.
    volatile LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    (void)style;
    (void)exStyle;
    ReadTitle(window);
}

// The bare walk reads each title; the styled walk both styles too, the least the filter needs.
static int BareWalk() { return Walk(ReadTitle); }
static int StyledWalk() { return Walk(ReadTitleAndStyles); }

// Goes into the note under the refresh table, so it has to be kept in step with Walk and
// ReadTitle.
const char* WalkName()
{
    return snapshotWalk ? "one EnumWindows snapshot, titles by GetWindowTextW"
                        : "the GetWindow chain (FindWindowA, then GW_HWNDNEXT), titles by GetWindowTextA";
}

// ---- the rounds ----

// A refresh round's turns, each timed once, in rotated order: the two walks, made by the driver, and the
// refresh of each program of RefreshedPrograms, which run side by side.
enum RefreshTurn { BareWalkTurn, StyledWalkTurn, SwitcherTurn, StyledFloorTurn, FullFloorTurn, NamesFloorTurn,
                   RefreshTurnCount };
// In the order of the enum, because a program's index is its turn less SwitcherTurn:
// NamesFloorTurn is 5, and 5 - 2 = 3 is NamesFloor.
static const Subject RefreshedPrograms[] = { Switcher, StyledFloor, FullFloor, NamesFloor };   // from SwitcherTurn on
static const int RefreshedCount = sizeof RefreshedPrograms / sizeof RefreshedPrograms[0];
// Checks the number only (2 + 4 = 6); a different order in one of the two lists would still
// compile and put times under the wrong program.
static_assert(SwitcherTurn + RefreshedCount == RefreshTurnCount, "one turn for each program refreshed");

// Only the bare walk sets walked; the other turns leave the count of the last one. The walks fill
// in itemsMs alone, having nothing to paint, while a program's turn takes its times from
// TimedRefresh, which has its own clock.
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

// The two builds share the single-instance mutex and cannot run side by side: each round starts one
// after the other, in turns, and times one refresh of each after an untimed one.
static void RefreshAgainstBaselineOn(const Desktop& desktop, int runs)
{
    std::string name = DesktopName(desktop);
    Say("refresh against the baseline with %s fixture windows\n", name.c_str());
    const Subject builds[2] = { Switcher, Baseline };
    std::vector<double> items[2], painted[2];
    LRESULT listed[2] = { -1, -1 };
    for (int run = 0; run < runs; run++) {
        Refresh round[2];
        for (int turn = 0; turn < 2; turn++) {
            // Run 0 starts this build first, run 1 the baseline first, and so on, so that neither
            // gains from its place in the round.
            int which = (turn + run) % 2;
            Running build;
            // The first refresh warms the build up and must reach its paint before the second is
            // timed. If the start or that refresh fails, the round keeps its initial times for
            // this build.
            if (build.Start(builds[which]) && TimedRefresh(build).paintedMs) {
                round[which] = TimedRefresh(build);
                // Overwritten each round, so the row shows the count from the last round that got
                // this far, or -1 if none did.
                listed[which] = Ask(build.list, LVM_GETITEMCOUNT, 0, 0);
            }
            // Has to come before the next turn, since the other build cannot run while this one
            // does.
            build.Stop();
        }
        // Both builds get an entry for every round, failed or not, so that index i means the same
        // round in each series when Ratio pairs them.
        for (int which = 0; which < 2; which++) {
            items[which].push_back(round[which].itemsMs);
            painted[which].push_back(round[which].paintedMs);
        }
    }
    // The counts are cast because LRESULT is wider than long on 64-bit Windows, and %ld takes a
    // long.
    AddRow(BaselineTable, desktop, "| %s | %ld | %ld | %s | %s | %s | %s | %s | %s | %d |\n", name.c_str(),
           static_cast<long>(listed[0]), static_cast<long>(listed[1]), Format(Summarize(items[0]), 1).c_str(),
           Format(Summarize(items[1]), 1).c_str(), Times(Ratio(items[0], items[1])).c_str(),
           Format(Summarize(painted[0]), 1).c_str(), Format(Summarize(painted[1]), 1).c_str(),
           Times(Ratio(painted[0], painted[1])).c_str(), runs);
    // The figure in the text is written by hand and has to follow BaselineGoal.
    if (IsGoalDesktop(desktop, BaselineGoalWindows))
        Judge("refresh, painted, at most 1.02× the baseline's", desktop, Ratio(painted[0], painted[1]), BaselineGoal);
}

// Runs the four programs side by side on one desktop, times them and the two walks in rotated
// rounds, compares the lists while the programs still run, and only then stops them and adds the
// rows. The comparison with the baseline comes last, on its own.
void RefreshOn(const Desktop& desktop, int runs)
{
    Running programs[RefreshedCount];
    std::string name = DesktopName(desktop);
    bool started = true;
    // Ends at the first program that fails to start. Stop is then called on all four, so it also
    // meets programs that were never started.
    for (int i = 0; i < RefreshedCount && started; i++)
        started = programs[i].Start(RefreshedPrograms[i]);
    if (!started) {
        for (Running& program : programs)
            program.Stop();
        // The empty cells fill each row up to its table's number of columns.
        AddRow(RefreshTable, desktop, "| %s | — | — | could not be run | | | | | | |\n", name.c_str());
        AddRow(PaintedTable, desktop, "| %s | could not be run | | | | | | |\n", name.c_str());
        AddRow(FullFloorTable, desktop, "| %s | could not be run | | | | | | |\n", name.c_str());
        AddRow(NamesFloorTable, desktop, "| %s | could not be run | | | | | | | |\n", name.c_str());
    } else {
        Say("refresh with %s fixture windows\n", name.c_str());
        int walked = 0;
        for (int turn = 0; turn < RefreshTurnCount; turn++)   // one of each untimed, so all start with warm caches
            TimedTurn(turn, programs, walked);
        std::vector<double> items[RefreshTurnCount], painted[RefreshTurnCount], icons;
        for (int run = 0; run < runs; run++) {
            Refresh round[RefreshTurnCount];   // a turn that fails stays 0, so that the rounds stay paired
            for (int turn = 0; turn < RefreshTurnCount; turn++) {
                // Run 0 goes 0 to 5, run 1 goes 1 to 5 and then 0. Only the starting point moves:
                // each turn still follows the same neighbour, except where a round begins. The
                // result is stored under the turn, not under its place in the round.
                int which = (turn + run) % RefreshTurnCount;
                round[which] = TimedTurn(which, programs, walked);
            }
            for (int turn = 0; turn < RefreshTurnCount; turn++) {
                items[turn].push_back(round[turn].itemsMs);
                // For the two walks this series holds no paint times, and no row reads it.
                painted[turn].push_back(round[turn].paintedMs);
            }
            icons.push_back(round[SwitcherTurn].iconsMs);
        }
        // All that needs the live programs is read from here to the Stop loop: the item count and
        // the lists' contents come from their windows and memory.
        bool findsIcons = programs[0].icons;
        HWND list = programs[0].list;
        LRESULT listed = Ask(list, LVM_GETITEMCOUNT, 0, 0);
        // All four windows are left out of each comparison: a program lists the other three but
        // not itself, so these entries would differ between any two lists.
        std::vector<HWND> windows;
        for (const Running& program : programs)
            windows.push_back(program.window);
        std::string sameStyled = SameListing(list, programs[StyledFloorTurn - SwitcherTurn].list, windows);
        std::string sameFull = SameListing(list, programs[FullFloorTurn - SwitcherTurn].list, windows);
        std::string sameNames = SameListing(list, programs[NamesFloorTurn - SwitcherTurn].list, windows);
        for (Running& program : programs)
            program.Stop();

        const std::vector<double>&own = items[SwitcherTurn], &ownPainted = painted[SwitcherTurn];
        Summary r = Summarize(own), fullRatio = Ratio(own, items[FullFloorTurn]),
                namesRatio = Ratio(own, items[NamesFloorTurn]);
        // Milliseconds times 1000 over the windows walked: a median of 12 ms over 400 windows
        // gives 30.0 µs. The divisor is the count of all top-level windows, not only the
        // fixture's.
        AddRow(RefreshTable, desktop, "| %s | %d | %ld | %s | %.1f | %s | %s | %s | %s | %d |\n", name.c_str(), walked,
               static_cast<long>(listed), Format(r, 1).c_str(), 1000 * r.median / walked,
               Format(Summarize(items[BareWalkTurn]), 1).c_str(), Format(Summarize(items[StyledWalkTurn]), 1).c_str(),
               Times(Ratio(own, items[BareWalkTurn])).c_str(), Times(Ratio(own, items[StyledWalkTurn])).c_str(), runs);
        // The last ratio divides the painted times by the walk's itemsMs, the only time a walk
        // has.
        AddRow(PaintedTable, desktop, "| %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(),
               Format(Summarize(ownPainted), 1).c_str(), Format(Summarize(items[StyledFloorTurn]), 1).c_str(),
               Format(Summarize(painted[StyledFloorTurn]), 1).c_str(), Times(Ratio(own, items[StyledFloorTurn])).c_str(),
               Times(Ratio(ownPainted, painted[StyledFloorTurn])).c_str(),
               Times(Ratio(ownPainted, items[StyledWalkTurn])).c_str(), sameStyled.c_str());
        AddRow(FullFloorTable, desktop, "| %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(), Format(r, 1).c_str(),
               Format(Summarize(items[FullFloorTurn]), 1).c_str(), Times(fullRatio).c_str(),
               Format(Summarize(ownPainted), 1).c_str(), Format(Summarize(painted[FullFloorTurn]), 1).c_str(),
               Times(Ratio(ownPainted, painted[FullFloorTurn])).c_str(), sameFull.c_str());
        // The last ratio is the other way up from the rest, the full floor over the names floor: 9
        // ms against 10 ms gives 0.90×, so the further below 1, the more the names cost.
        AddRow(NamesFloorTable, desktop, "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(),
               Format(r, 1).c_str(), Format(Summarize(items[NamesFloorTurn]), 1).c_str(), Times(namesRatio).c_str(),
               Format(Summarize(ownPainted), 1).c_str(), Format(Summarize(painted[NamesFloorTurn]), 1).c_str(),
               Times(Ratio(ownPainted, painted[NamesFloorTurn])).c_str(),
               Times(Ratio(items[FullFloorTurn], items[NamesFloorTurn])).c_str(), sameNames.c_str());
        // Judged by the same ratio as the row above shows, the median of the paired rounds. The
        // 1.05 in the text has to follow RefreshGoal.
        if (IsGoalDesktop(desktop, RefreshGoalWindows))
            Judge("refresh, items in, at most 1.05× the full floor with program names", desktop, namesRatio, RefreshGoal);
        if (findsIcons)
            AddIconsRow(desktop, "a refresh (command 6)", icons, runs);
    }
    // Comes after both branches have stopped the programs, because the baseline cannot run beside
    // the switcher. It is also done when the side-by-side programs could not be started.
    if (!baselineExe.empty())
        RefreshAgainstBaselineOn(desktop, runs);
}

// Prints the rows that RefreshOn has gathered, so it belongs after the last desktop. The notes
// describe in words what the walks, floors and ratios do, and need changing along with them.
void PrintRefresh()
{
    // The first piece is made a std::string so that + joins text; two plain literals or pointers
    // cannot be added.
    PrintTable(RefreshTable,
               std::string("Refresh: from sending the refresh command to its answer, the list rebuilt. Bare walk: ") +
                   WalkName() +
                   ", on each window. Styled walk: the same with GetWindowLongA for both styles, the least the filter "
                   "needs on a desktop of shown windows (beside hidden ones a program needs less: the extended style "
                   "only where the style can pass). µs/window divides the median by the windows walked. Each ratio "
                   "pairs a refresh with the walks of its round.");
    PrintTable(PaintedTable,
               "Painted: after the answer, the list has nothing left to paint and has then answered a message, so its "
               "paint has ended. The styled listing floor runs beside brindelle.exe and is refreshed in the same rounds; "
               "the last column compares the two lists item by item (text and handle), leaving out the entries for the "
               "benchmark's own windows.");
    PrintTable(FullFloorTable,
               "The full floor does all that a correct refresh must, in brindelle's whole window: one EnumWindows; each "
               "window's style, extended style and UTF-16 title; the cloak of each visible window; a second "
               "EnumWindows after the reads, so that a window made a child meanwhile is not listed; the default filter "
               "and labels; only the windows of both snapshots listed, repainting held. It runs beside brindelle.exe "
               "and the styled listing floor and is refreshed in the same rounds; each ratio pairs the refreshes of "
               "one round.");
    PrintTable(NamesFloorTable,
               "The full floor with program names, against which the refresh is judged, is the full floor reading "
               "besides what finding a window by its program needs: each listed window's process "
               "(GetWindowThreadProcessId) and, once per process, its program's file (OpenProcess for "
               "PROCESS_QUERY_LIMITED_INFORMATION, then QueryFullProcessImageNameW), the handle and the name kept "
               "across refreshes while the process has listed windows and let go after the first refresh without "
               "any. It is refreshed in the same rounds as the full floor; the column before the last is what the "
               "names cost that floor (the full floor's refresh ÷ this one's).");
    if (!baselineExe.empty())
        PrintTable(BaselineTable, "This exe: " + switcherExe + ". Baseline: " + baselineExe +
                                      ". Each ratio pairs the two refreshes of one round.");
}
