// The resident benchmark: the key that calls up brindelle.exe waiting hidden, beside the resident floor's
// key, F5 in the shown window and a cold start, and the tap that switches on release; its tables and goals.
#include "bench.h"

#include <commctrl.h>

const DesktopRounds ResidentDesktops[] = {
    /* shown, hidden beside    rounds */
    { { 20,   0 },             9 },
    { { 2000, 0 },             7 },
    {},
};

// The key's painted list within 5 % of the resident floor's, whose key does the least a resident
// switcher's must (Wine's activation of a window costs about 19 µs for each top-level window, which
// F5 in a shown window does not pay), and at 20 windows within a quarter of a cold start's.
static const double ResidentGoal = 1.05, ResidentColdStartGoal = 0.25;
static const int ResidentGoalWindows[] = { 20, 2000 }, ResidentColdStartGoalWindows[] = { 20 };

static Table ResidentTable = {
    "The resident key: from its press to the list walked anew and painted",
    "| Fixture windows | Listed | Key: shown, ms | Key: painted, ms | Resident floor's key: shown, ms "
    "| Resident floor's key: painted, ms | Key ÷ resident floor's, painted | F5: painted, ms | Key ÷ F5, painted "
    "| Cold start: painted, ms | Key ÷ cold start, painted | Presses made again | Runs |\n"
    "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|",
    0, ResidentDesktops, {}
};
static Table TapTable = {
    "The tap, switching on release: from the key to the window used before in front",
    "| Fixture windows | Tap: window used before in front, ms | Key: painted, ms | Tap ÷ key, painted | Runs |\n"
    "|---|---:|---:|---:|---|",
    0, ResidentDesktops, {}
};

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

// The turns of a round, taken in rotated order; each program is ended before the next turn, since they
// share the key (and brindelle.exe its single-instance mutex).
enum ResidentTurn { ColdStartTurn, KeyTurn, FloorKeyTurn, TapTurn, ResidentTurnCount };

// What a round measured; a turn that fails leaves its figures 0, so that the rounds stay paired.
struct ResidentRound {
    double shownMs = 0, paintedMs = 0, f5Ms = 0, coldMs = 0, iconsMs = 0, floorShownMs = 0, floorPaintedMs = 0,
           tapMs = 0;
    LRESULT listed = -1;
};

// Whether the build switches on release, told by the first tap: unknown, yes or no.
enum Release { ReleaseUnknown, ReleaseSupported, ReleaseNotSupported };

// Started, used once untimed, then called up by the key and refreshed by F5 while shown, each timed
// from its press to the list painted, the icons waited for after each; false for a build that finds no
// icons, whose property tells F5's walk.
static bool TimeKey(ResidentRound& round, int& again)
{
    Running resident;
    bool started = StartResident(resident), findsIcons = !started || resident.icons;
    if (started && resident.icons && UseOnce(resident, again)) {
        CallUp call = TimedCallUp(resident);
        again += call.pressedAgain;
        if (call.paintedMs && (round.iconsMs = IconsShownMs(resident.process, resident.window, resident.list))) {
            round.shownMs = call.shownMs;
            round.paintedMs = call.paintedMs;
            round.f5Ms = TimedF5(resident).paintedMs;
            round.listed = Ask(resident.list, LVM_GETITEMCOUNT, 0, 0);
        }
    }
    resident.Stop();
    return findsIcons;
}

static void TimeFloorKey(ResidentRound& round, int& again)
{
    Running floor;
    if (StartResident(floor, ResidentFloor) && UseOnce(floor, again)) {
        CallUp call = TimedCallUp(floor);
        again += call.pressedAgain;
        round.floorShownMs = call.shownMs;
        round.floorPaintedMs = call.paintedMs;
    }
    floor.Stop();
}

// Tapped once untimed, then once timed; a build that shows its list on the tap takes no parameter
// Switch=OnRelease, and is not tapped again.
static void TimeTap(ResidentRound& round, Release& release, int& again)
{
    Running resident;
    bool shown = false;
    if (StartResident(resident, ReleaseResident)) {
        double first = TimedTap(resident, shown, again);
        if (shown) {
            release = ReleaseNotSupported;
            Hide(resident);
        } else if (first) {
            release = ReleaseSupported;
            round.tapMs = TimedTap(resident, shown, again);
        }
    }
    resident.Stop();
}

void ResidentOn(const Desktop& desktop, int runs)
{
    std::string name = DesktopName(desktop);
    Say("the resident key with %s fixture windows\n", name.c_str());
    std::vector<ResidentRound> rounds;
    int again = 0;
    Release release = ReleaseUnknown;
    bool opened = OpenFront(true), findsIcons = true;
    for (int run = 0; opened && findsIcons && run < runs; run++) {
        ResidentRound round;
        for (int turn = 0; turn < ResidentTurnCount; turn++) {
            switch ((turn + run) % ResidentTurnCount) {
            case ColdStartTurn: {
                Process process;
                HWND window;
                round.coldMs = StartAndWatch(Switcher, process, window).paintedMs;
                End(process, window);
                break;
            }
            case KeyTurn:      findsIcons = TimeKey(round, again); break;
            case FloorKeyTurn: TimeFloorKey(round, again); break;
            case TapTurn:      if (release != ReleaseNotSupported) TimeTap(round, release, again); break;
            }
        }
        rounds.push_back(round);
    }
    CloseFront();
    if (!opened || !findsIcons) {
        AddRow(ResidentTable, desktop, "| %s | %s | | | | | | | | | | | |\n", name.c_str(),
               opened ? "not run: this build finds no icons, whose property tells F5's walk" : "could not be run");
        return;
    }
    auto column = [&](double ResidentRound::*figure) {
        std::vector<double> values;
        for (const ResidentRound& round : rounds)
            values.push_back(round.*figure);
        return values;
    };
    std::vector<double> painted = column(&ResidentRound::paintedMs), floorPainted = column(&ResidentRound::floorPaintedMs),
                        taps = column(&ResidentRound::tapMs);
    LRESULT listed = -1;
    for (const ResidentRound& round : rounds)
        listed = round.listed >= 0 ? round.listed : listed;
    Summary keyToFloor = Ratio(painted, floorPainted), keyToColdStart = Ratio(painted, column(&ResidentRound::coldMs));
    AddRow(ResidentTable, desktop, "| %s | %ld | %s | %s | %s | %s | %s | %s | %s | %s | %s | %d | %d of %d |\n",
           name.c_str(), static_cast<long>(listed), Format(Summarize(column(&ResidentRound::shownMs)), 1).c_str(),
           Format(Summarize(painted), 1).c_str(), Format(Summarize(column(&ResidentRound::floorShownMs)), 1).c_str(),
           Format(Summarize(floorPainted), 1).c_str(), Times(keyToFloor).c_str(),
           Format(Summarize(column(&ResidentRound::f5Ms)), 1).c_str(),
           Times(Ratio(painted, column(&ResidentRound::f5Ms))).c_str(),
           Format(Summarize(column(&ResidentRound::coldMs)), 0).c_str(), Times(keyToColdStart).c_str(), again,
           static_cast<int>(Valid(painted).size()), runs);
    AddIconsRow(desktop, "the resident key", column(&ResidentRound::iconsMs), runs);
    if (release == ReleaseSupported)
        AddRow(TapTable, desktop, "| %s | %s | %s | %s | %d of %d |\n", name.c_str(), Format(Summarize(taps), 1).c_str(),
               Format(Summarize(painted), 1).c_str(), Times(Ratio(taps, painted)).c_str(),
               static_cast<int>(Valid(taps).size()), runs);
    else
        AddRow(TapTable, desktop, "| %s | %s | | | |\n", name.c_str(),
               release == ReleaseNotSupported ? "not supported by this build: it showed its list on the tap"
                                              : "could not be run");
    if (IsGoalDesktop(desktop, ResidentGoalWindows))
        Judge("resident key, painted, at most 1.05× the resident floor's", desktop, keyToFloor, ResidentGoal);
    if (IsGoalDesktop(desktop, ResidentColdStartGoalWindows))
        Judge("resident key, painted, at most 0.25× a cold start's", desktop, keyToColdStart, ResidentColdStartGoal);
}

void PrintResident()
{
    PrintTable(ResidentTable,
               std::string("brindelle.exe started with `") + ResidentParameters +
                   "`, hidden until the key. Key: Ctrl+Alt+W given with SendInput while the driver's own window is in "
                   "front, once that window and the program have answered a message (so that the foreground change is "
                   "handled before the clock starts), to the program's window shown in front (its list walked before "
                   "the show) and then painted as a refresh is. Resident floor: `bench_floor full names resident`, the "
                   "names floor's walk with its snapshots by EnumDesktopWindows and its fill, the same small-icon "
                   "image list, hidden at start and registered on the same key, on which it walks, fills, shows its "
                   "window, makes it the foreground window and focuses the list; timed as the key is. F5: given with "
                   "SendInput while the program is shown, its last walk's icons in, to the list walked anew (the "
                   "icons' property no longer holds that walk's number) and painted. Cold start: brindelle.exe "
                   "without the parameter, from CreateProcess to its list painted. Each round takes its turns in "
                   "rotated order, one program at a time: the cold start; a resident brindelle.exe used once untimed, "
                   "then the key and F5 timed, the icons waited for after each; the resident floor used once untimed, "
                   "then its key timed; the tap below. Presses made again: presses that reached the window in front as "
                   "plain keys (under Wine the keyboard's state is now and then taken again from the X server between "
                   "the synthetic presses) or were lost (nothing came of them while the program used no CPU time for "
                   "2 s), made again untimed.");
    PrintTable(TapTable,
               std::string("brindelle.exe started with `") + ReleaseParameters +
                   "`. A tap: Ctrl, Alt and W pressed and all let go in one SendInput, while the driver's window is in "
                   "front and another of its windows was in front before it (second in the Z order, the first listed "
                   "window other than the one in front), timed from the tap to that window in front, the list never "
                   "shown; tapped once untimed first. Key: the resident key's painted list of the same rounds. A build "
                   "that shows its list on the tap does not switch on release and is not tapped again.");
}
