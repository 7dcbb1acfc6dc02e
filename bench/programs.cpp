// The programs timed: the floors, brindelle.exe (and a baseline build) and the peer, how each is
// started, its window and list found, its list seen ready and painted, and the refresh command timed.
#include "bench.h"

#include <commctrl.h>

#include <cstring>

static const int SwitcherList = 1;
static const int RefreshCommand = 6;
// The floors (bench/floor.cpp) show the same list, as control 1, and list again on any WM_COMMAND.
static const char FloorClass[] = "BrindelleBenchFloor";
// The task manager's top-level dialog and its applications list, as seen from outside.
static const char PeerExe[] = "C:\\windows\\system32\\taskmgr.exe";
static const char PeerClass[] = "#32770";
static const int PeerApplicationsList = 1016;

const SubjectInfo Subjects[] = {
    /* subject                                                          main window class  floor's arguments  own walk */
    { "floor: bare (window and list-view only)",                       FloorClass,        "bare",            false },
    { "floor: titles (bare walk, no filter)",                          FloorClass,        "titles",          false },
    { "floor: styled listing",                                         FloorClass,        "styled",          false },
    { "floor: styled listing, all five controls",                      FloorClass,        "styled controls", false },
    { "floor: full (all five controls, two snapshots, cloaks)",        FloorClass,        "full",            true },
    { "floor: full with program names",                                FloorClass,        "full names",      true },
    { "brindelle.exe",                                                 SwitcherClass,     nullptr,           false },
    { "baseline brindelle.exe",                                        SwitcherClass,     nullptr,           false },
    { "peer (Wine taskmgr.exe)",                                       PeerClass,         nullptr,           false },
    { "brindelle.exe, resident",                                       SwitcherClass,     nullptr,           false },
    { "floor: resident",                                               FloorClass,        "full names resident", true },
    { "brindelle.exe, resident, switching on release",                 SwitcherClass,     nullptr,           false },
};
static_assert(sizeof Subjects / sizeof Subjects[0] == SubjectCount, "a row for each subject");

const char ResidentParameters[] = "\"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W";
const char ReleaseParameters[] = "\"\" \"\" \"\" \"\" \"\" Hotkey=Ctrl+Alt+W Switch=OnRelease";

std::string CommandLine(Subject subject)
{
    if (Subjects[subject].floorListing)
        return Quoted(floorExe) + " " + Subjects[subject].floorListing +
               (snapshotWalk && !Subjects[subject].ownWalk ? " snapshot" : "");
    switch (subject) {
    case Switcher: return Quoted(switcherExe);
    case Resident: return Quoted(switcherExe) + " " + ResidentParameters;
    case ReleaseResident: return Quoted(switcherExe) + " " + ReleaseParameters;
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

// One server call, whatever the number of windows on the desktop, so the polling does not slow the
// program it watches.
HWND MainWindowOf(const Process& process, Subject subject)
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

HWND ListOf(HWND window, Subject subject)
{
    if (subject != Peer)
        return GetDlgItem(window, SwitcherList);
    HWND list = nullptr;
    EnumChildWindows(window, MatchApplicationsList, reinterpret_cast<LPARAM>(&list));
    return list;
}

LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs)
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
bool WaitPainted(HWND list, double begin)
{
    RECT update;
    while (GetUpdateRect(list, &update, FALSE)) {
        if (NowMs() - begin > ReadyTimeoutMs)
            return false;
        Sleep(1);
    }
    return Ask(list, WM_NULL, 0, 0) >= 0;
}

Start StartAndWatch(Subject subject, Process& process, HWND& window)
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

bool Running::Start(Subject subject)
{
    struct Start started = StartAndWatch(subject, process, window);
    list = ListOf(window, subject);
    icons = started.icons;
    return started.paintedMs != 0;
}

Refresh TimedRefresh(const Running& program, bool untilIcons)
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
