// The icons benchmark: from a painted list to all its icons shown, as brindelle finds them after the
// paint; timed after each refresh, start-up and resident key of a build that finds icons, and its table.
#include "bench.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

const char IconsShownProperty[] = "BrindelleIconsShown";

static Table IconsTable = {
    "Icons: from the painted list to all its icons shown",
    "| Fixture windows | After | All icons shown and painted, ms | Runs |\n"
    "|---|---|---:|---|",
    0, nullptr, {}
};

// 0 while the icons are being found; the list paints them right after the property is set.
uintptr_t IconsShownWalk(HWND window) { return reinterpret_cast<uintptr_t>(GetPropA(window, IconsShownProperty)); }

bool FindsIcons(HWND window, HWND list)
{
    char name[64];
    LRESULT images = Ask(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0);
    return GetClassNameA(window, name, sizeof name) && !std::strcmp(name, SwitcherClass) && images != 0 && images != -1;
}

double IconsShownMs(const Process& process, HWND window, HWND list)
{
    double begin = NowMs();
    bool shown = WaitWhileBusy(process, [&] { return IconsShownWalk(window) != 0; }, IconStallMs);
    if (shown && WaitPainted(list, begin))
        return NowMs() - begin;
    Say("%s: the icons were not all shown: %s\n", process.commandLine.c_str(),
        shown ? "then not painted" : "the program used no CPU time meanwhile");
    return 0;
}

void AddIconsRow(const Desktop& desktop, const char* after, const std::vector<double>& ms, int runs)
{
    AddRow(IconsTable, desktop, "| %s | %s | %s | %d of %d |\n", DesktopName(desktop).c_str(), after,
           Format(Summarize(ms), 1).c_str(), static_cast<int>(Valid(ms).size()), runs);
}

// Left out where none of the benchmarks that time the icons ran.
void PrintIcons()
{
    if (!Chosen("refresh") && !Chosen("startup") && !Chosen("resident"))
        return;
    char note[1024];
    std::snprintf(note, sizeof note,
                  "From the list painted to the main window's property `%s` holding the walk's number (its icons all "
                  "handed to the list) and the list painted again. The fixture windows belong to %d programs, each a "
                  "copy of one window host with an icon group of five sizes in its file; under Wine every listed "
                  "window's icon comes from its program's file or is the default one. After a start-up every icon is "
                  "new; after a refresh or the key the rows keep their images while the icons are found again.",
                  IconsShownProperty, FixturePrograms);
    PrintTable(IconsTable, note);
}
