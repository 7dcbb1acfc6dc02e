// The resident benchmark: the key that calls up brindelle.exe waiting hidden, beside F5 in the shown
// window and a cold start; its table and goals.
#include "bench.h"

#include <commctrl.h>

const DesktopRounds ResidentDesktops[] = {
    /* shown, hidden beside    rounds */
    { { 20,   0 },             9 },
    { { 2000, 0 },             7 },
    {},
};

// A painted list within the F5 refresh's time (a tenth more for showing the window), and at 20 windows
// within a quarter of a cold start's.
static const double ResidentGoal = 1.1, ResidentColdStartGoal = 0.25;
static const int ResidentGoalWindows[] = { 20, 2000 }, ResidentColdStartGoalWindows[] = { 20 };

static Table ResidentTable = {
    "The resident key: from its press to the list walked anew and painted",
    "| Fixture windows | Listed | Key: shown, ms | Key: painted, ms | F5: painted, ms | Key ÷ F5, painted "
    "| Cold start: painted, ms | Key ÷ cold start, painted | Presses made again | Runs |\n"
    "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|",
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

// Each round, in rotated order, times a cold start of brindelle.exe, ended before the next turn (the two
// share the single-instance mutex), and a resident one: started, used once untimed, then called up by
// the key and refreshed by F5 while shown, each timed from its press to the list painted, the icons
// waited for after each.
void ResidentOn(const Desktop& desktop, int runs)
{
    std::string name = DesktopName(desktop);
    Say("the resident key with %s fixture windows\n", name.c_str());
    std::vector<double> shown, painted, f5, cold, icons;
    int again = 0;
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
        AddRow(ResidentTable, desktop, "| %s | %s | | | | | | | | |\n", name.c_str(),
               opened ? "not run: this build finds no icons, whose property tells F5's walk" : "could not be run");
        return;
    }
    Summary keyToF5 = Ratio(painted, f5), keyToColdStart = Ratio(painted, cold);
    AddRow(ResidentTable, desktop, "| %s | %ld | %s | %s | %s | %s | %s | %s | %d | %d of %d |\n", name.c_str(),
           static_cast<long>(listed), Format(Summarize(shown), 1).c_str(), Format(Summarize(painted), 1).c_str(),
           Format(Summarize(f5), 1).c_str(), Times(keyToF5).c_str(), Format(Summarize(cold), 0).c_str(),
           Times(keyToColdStart).c_str(), again, static_cast<int>(Valid(painted).size()), runs);
    AddIconsRow(desktop, "the resident key", icons, runs);
    if (IsGoalDesktop(desktop, ResidentGoalWindows))
        Judge("resident key, painted, at most 1.1× F5's", desktop, keyToF5, ResidentGoal);
    if (IsGoalDesktop(desktop, ResidentColdStartGoalWindows))
        Judge("resident key, painted, at most 0.25× a cold start's", desktop, keyToColdStart, ResidentColdStartGoal);
}

void PrintResident()
{
    PrintTable(ResidentTable,
               std::string("brindelle.exe started with `") + ResidentParameters +
                   "`, hidden until the key. Key: Ctrl+Alt+W given with SendInput while the "
                   "driver's own window is in front, to the program's window shown in front (its list walked before the "
                   "show) and then painted as a refresh is. F5: given with SendInput while the program is shown, its last "
                   "walk's icons in, to the list walked anew (the icons' property no longer holds that walk's number) and "
                   "painted. Cold start: brindelle.exe without the parameter, from CreateProcess to its list painted, in "
                   "the same round; each round starts a resident program, uses it once untimed, then times the key and "
                   "F5, the icons waited for after each. Presses made again: presses that reached the window in front as "
                   "plain keys (under Wine the keyboard's state is now and then taken again from the X server between the "
                   "synthetic presses), made again untimed.");
}
