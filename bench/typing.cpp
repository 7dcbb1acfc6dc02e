// The typing benchmark: a key that narrows brindelle's list to the windows whose labels hold what was
// typed, beside a refresh of the same desktop, also while the icons of a walk arrive; its table and goal.
#include "bench.h"

#include <commctrl.h>

const DesktopRounds TypingDesktops[] = {
    /* shown, hidden beside    rounds */
    { { 100,  0 },             21 },
    { { 2000, 0 },             11 },
    {},
};

// A key that leaves one window narrows the list within one frame at 60 Hz, also while icons arrive.
static const double TypingGoalMs = 16.0;
static const int TypingGoalWindows[] = { 2000 };

static Table TypingTable = {
    "Typing: a key that narrows the list, beside a refresh of the same desktop",
    "| Fixture windows | Listed | One found: answered, ms | One found: painted, ms | All found: answered, ms "
    "| All found: painted, ms | Refresh painted, ms | One found ÷ refresh, painted | All found ÷ refresh, painted "
    "| One found while icons arrive: painted, ms | Keys while icons arrive | Runs |\n"
    "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|",
    0, TypingDesktops, {}
};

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
void TypingOn(const Desktop& desktop, int runs)
{
    std::string name = DesktopName(desktop);
    HWND target = CreateWindowExW(0, L"STATIC", TypingTargetTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    Running switcher;
    if (!target || !switcher.Start(Switcher)) {
        switcher.Stop();
        if (target)
            DestroyWindow(target);
        AddRow(TypingTable, desktop, "| %s | could not be run | | | | | | | | | | |\n", name.c_str());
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
    int turns = switcher.icons ? 4 : 3, during = 0;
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
    AddRow(TypingTable, desktop, "| %s | %ld, %ld found by q | %s | %s | %s | %s | %s | %s | %s | %s | %s | %d |\n",
           name.c_str(), static_cast<long>(listed), static_cast<long>(found), Format(Summarize(one), 1).c_str(),
           Format(onePaintedMs, 1).c_str(), Format(Summarize(all), 1).c_str(), Format(Summarize(allPainted), 1).c_str(),
           Format(Summarize(refreshPainted), 1).c_str(), Times(Ratio(onePainted, refreshPainted)).c_str(),
           Times(Ratio(allPainted, refreshPainted)).c_str(), Format(whileIconsMs, 1).c_str(), keysDuring.c_str(), runs);
    if (!IsGoalDesktop(desktop, TypingGoalWindows))
        return;
    JudgeMs("typing, one window found, painted, within one frame (16 ms)", desktop, onePaintedMs, TypingGoalMs);
    if (switcher.icons)
        JudgeMs("typing while icons arrive, one window found, painted, within one frame (16 ms)", desktop, whileIconsMs,
                TypingGoalMs);
}

void PrintTyping()
{
    PrintTable(TypingTable,
               "One found: the key q, which leaves the one window of the desktop with a q in its title (the driver's own). "
               "All found: a space, which every window's label holds. Answered: the character posted to the list as the "
               "toolkit hands it over, then two messages sent after it answered (the second only once the character "
               "was handled); painted: then the list painted as well. Each key is taken back by a Backspace before the "
               "next turn; the refresh walks the windows again, the keys do not. These keys come once the refresh's icons "
               "are in. While icons arrive: the key q after a refresh's paint, once the icon worker has begun (a thread "
               "of the program other than its first has used CPU time since the paint), counted only where the icons "
               "were still not all in once the key had been painted.");
}
