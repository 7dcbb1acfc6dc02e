// The start-up benchmark: from CreateProcess to the window shown and its list ready and painted, for
// every floor, brindelle.exe, a baseline build and the peer, each round starting each once; its tables
// and its goals.
#include "bench.h"

#include <cstdio>

// Times how long each program takes from start to a painted list, and turns the figures into table
// rows and verdicts. StartupOn does one desktop per call: it runs the rounds, keeps the times by
// subject, then adds rows to the two tables and judges the goals. The peer's counters and name
// lists gather over all desktops, so PrintStartup has to come after the last StartupOn. The
// desktop list ends in an empty entry, because the report's walks over it stop where windows is 0.
const DesktopRounds StartupDesktops[] = {
    /* shown, hidden beside    rounds */
    { { 20,   0 },             9 },
    { { 20,   HiddenBeside },  9 },
    { { 300,  0 },             9 },
    { { 2000, 0 },             7 },
    { { 2000, HiddenBeside },  7 },
    { { 5000, 0 },             5 },
    {},
};

// Judged on the desktops without hidden windows, against the full floor with program names.
static const double StartupGoal = 1.05;
static const int StartupGoalWindows[] = { 20, 2000 };
// The start-up to the painted list within 2 % of the baseline's, paired in the same rounds.
static const double BaselineGoal = 1.02;
static const int BaselineGoalWindows[] = { 20, 2000 };

// The 1 is the column that names the desktop, as column 0 holds the program. PrintTable sorts the
// rows by window count and puts its own remarks in the first column that is not the desktop's, so
// a size without rows reads "not run at this size" under Program.
static Table StartupTable = {
    "Start-up: from CreateProcess to the window shown, its list ready and painted",
    "| Program | Fixture windows | Shown, ms | Ready, ms | Painted, ms | Ready ÷ styled floor's "
    "| Painted ÷ styled floor's | Ready ÷ full floor's | Painted ÷ full floor's | Ready ÷ names floor's "
    "| Painted ÷ names floor's | Runs |\n"
    "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    1, StartupDesktops, {}
};
static Table BaselineTable = {
    "Start-up: this exe against the baseline exe",
    "| Fixture windows | Ready, ms | Ready, ms, baseline | Ready ÷ baseline's | Painted, ms "
    "| Painted, ms, baseline | Painted ÷ baseline's | Runs |\n"
    "|---|---:|---:|---:|---:|---:|---:|---:|",
    0, StartupDesktops, {}
};

// The peer's faults as it closed, and the desktops where it never painted its list.
static int peerStarts, peerFaults;
// Desktop names, each held once, in the order the desktops were run; PeerFaults writes them out.
static std::vector<std::string> peerFaultedOn, peerLeftOut;

// The peer can fault in several rounds on one desktop, so a name already held is not added again.
static void Append(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// "20, 20 + 300 hidden and 300".
static std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    // The first name is tested before the last, so a single name gets no " and ". Of three names
    // the second follows ", " and the third " and ".
    for (size_t i = 0; i < names.size(); i++)
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return joined;
}

// Each round starts every program once, in rotated order, and closes it before the next.
void StartupOn(const Desktop& desktop, int runs)
{
    std::string name = DesktopName(desktop);
    Say("start-up with %s fixture windows\n", name.c_str());
    // This order serves twice: for the turns within a round and for the rows of the table. The
    // subjects also index the arrays of times below.
    std::vector<Subject> order = { BareFloor, TitlesFloor, StyledFloor, ControlsFloor, FullFloor, NamesFloor, Switcher };
    // Without a baseline its arrays stay empty, and each later use of them is guarded by the same
    // test or by findsIcons.
    if (!baselineExe.empty())
        order.push_back(Baseline);
    order.push_back(Peer);
    std::vector<double> shown[SubjectCount], ready[SubjectCount], painted[SubjectCount], icons[SubjectCount];
    bool findsIcons[SubjectCount] = {};
    int subjects = static_cast<int>(order.size());
    for (int run = -1; run < runs; run++) {   // run -1 warms the caches and is not counted
        for (int i = 0; i < subjects; i++) {
            // With eight subjects, run -1 begins at order[0], run 0 at order[1] and run 7 at
            // order[0] again, so no program always follows the same start of the round.
            Subject subject = order[(i + run + 1) % subjects];
            Process process;
            HWND window;
            Start start = StartAndWatch(subject, process, window);
            // Closed as a user closes it: ended outright, the peer leaves the desktop busy for the next
            // starts, which then take three times as long.
            if (subject != Peer) {
                // Closed before the next turn, so that no two of the programs are timed side by
                // side.
                End(process, window);
            } else if (peerStarts++, EndWatchingFaults(process, window)) {
                // Counted before the warm-up round is skipped below, so both peerStarts and
                // peerFaults include it, unlike the times.
                peerFaults++;
                Append(peerFaultedOn, name);
            }
            if (run < 0)
                continue;
            // Pushed whatever the start yielded, so that the same index is the same round for
            // every subject; Ratio pairs by it, and leaving out a failed start would shift the
            // later rounds.
            shown[subject].push_back(start.shownMs);
            ready[subject].push_back(start.readyMs);
            painted[subject].push_back(start.paintedMs);
            icons[subject].push_back(start.iconsMs);
            // One counted start that found icons is enough for the subject to get its icons row.
            findsIcons[subject] = findsIcons[subject] || start.icons;
        }
    }
    for (Subject subject : { Switcher, Baseline })
        if (findsIcons[subject])
            AddIconsRow(desktop, subject == Switcher ? "start-up" : "start-up of the baseline", icons[subject], runs);
    // Beside the styled listing floor and the full floors; the floors below the styled one only beside it.
    auto against = [&](Subject subject, Subject floor, const std::vector<double>(&times)[SubjectCount]) {
        // A floor against itself is "1". The subjects numbered below StyledFloor get an empty cell
        // against the other two floors, which makes the order of the enumeration matter here.
        return subject == floor ? std::string("1") : subject < StyledFloor && floor != StyledFloor ? std::string()
                                                   : Times(Ratio(times[subject], times[floor]));
    };
    for (Subject subject : order) {
        // Only the peer loses its row when it never painted; any other program keeps one that ends
        // in "0 of" the runs.
        if (subject == Peer && Valid(painted[Peer]).empty()) {
            Append(peerLeftOut, name);
            continue;
        }
        AddRow(StartupTable, desktop, "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %d of %d |\n",
               Subjects[subject].name, name.c_str(), Format(Summarize(shown[subject]), 0).c_str(),
               Format(Summarize(ready[subject]), 0).c_str(), Format(Summarize(painted[subject]), 0).c_str(),
               against(subject, StyledFloor, ready).c_str(), against(subject, StyledFloor, painted).c_str(),
               against(subject, FullFloor, ready).c_str(), against(subject, FullFloor, painted).c_str(),
               against(subject, NamesFloor, ready).c_str(), against(subject, NamesFloor, painted).c_str(),
               static_cast<int>(Valid(painted[subject]).size()), runs);
        // The goals are judged once per desktop, at the switcher's row. The peer's times are
        // already complete then, as all rounds ran before this loop.
        if (subject != Switcher || !IsGoalDesktop(desktop, StartupGoalWindows))
            continue;
        // Judge rounds to hundredths before it compares: 1.054 still meets 1.05, 1.056 does not.
        // PrintGoals groups by this text, so it must be the same on every desktop.
        Judge("start-up, ready, at most 1.05× the full floor with program names", desktop,
              Ratio(ready[Switcher], ready[NamesFloor]), StartupGoal);
        Judge("start-up, painted, at most 1.05× the full floor with program names", desktop,
              Ratio(painted[Switcher], painted[NamesFloor]), StartupGoal);
        Summary peer = Summarize(ready[Peer]), own = Summarize(ready[Switcher]);
        // The medians are cut to whole milliseconds for the text only: 140.2 against 140.9 reads
        // "140 ms against 140 ms" and is still ahead.
        std::string measured = std::to_string(static_cast<int>(own.median)) + " ms against " +
                               (peer.empty ? "never ready" : std::to_string(static_cast<int>(peer.median)) + " ms");
        // Pushed directly, since Judge takes a ratio and a limit, while here a peer that was never
        // ready counts as beaten. A tie does not meet the goal, nor does a switcher without a
        // valid time.
        verdicts.push_back({ "start-up, ready, ahead of the peer", name + " windows", measured,
                             !own.empty && (peer.empty || own.median < peer.median) });
    }
    if (!baselineExe.empty())
        AddRow(BaselineTable, desktop, "| %s | %s | %s | %s | %s | %s | %s | %d |\n", name.c_str(),
               Format(Summarize(ready[Switcher]), 0).c_str(), Format(Summarize(ready[Baseline]), 0).c_str(),
               Times(Ratio(ready[Switcher], ready[Baseline])).c_str(), Format(Summarize(painted[Switcher]), 0).c_str(),
               Format(Summarize(painted[Baseline]), 0).c_str(), Times(Ratio(painted[Switcher], painted[Baseline])).c_str(),
               runs);
    if (!baselineExe.empty() && IsGoalDesktop(desktop, BaselineGoalWindows))
        Judge("start-up, painted, at most 1.02× the baseline's", desktop, Ratio(painted[Switcher], painted[Baseline]),
              BaselineGoal);
}

// One line, where the peer faulted: what Wine says of it stays off the terminal.
static std::string PeerFaults()
{
    std::string said;
    if (peerFaults)
        said += "\n\nThe peer, Wine's taskmgr.exe, crashed as it closed in " + std::to_string(peerFaults) + " of " +
                std::to_string(peerStarts) + " starts, at " + Joined(peerFaultedOn) +
                " windows: a fault of its own, after it had been timed.";
    // The blank line that sets this off from the table's note is written once, by whichever of the
    // two sentences comes first.
    if (!peerLeftOut.empty())
        said += std::string(peerFaults ? "" : "\n\n") + " The peer's row is left out at " + Joined(peerLeftOut) +
                " windows, where it never painted its list.";
    return said;
}

void PrintStartup()
{
    PrintTable(StartupTable,
               "Ready: the bare floor's list-view answers; the other floors' and brindelle's lists hold items with "
               "item 0 selected; the peer's Applications list holds items. Painted: then the list has nothing left to "
               "paint and has answered a message. The styled listing floor is the least a correct listing does: "
               "brindelle's window and list-view, the title and both styles of every window, the default filter, the "
               "labels with their state words, each item's handle, item 0 selected, repainting held while it fills "
               "(beside hidden windows a program needs less: the extended style only where the style can pass). The "
               "five-control floor adds what brindelle's window must hold besides: the rich-edit text page, its "
               "library loaded first and the page hidden, and the three buttons. The full floor is the five-control "
               "floor doing all that a correct refresh must (see the refresh beside it above), its two libraries (rich "
               "edit, dwmapi) loaded from the system directory; the names floor, against which the start-up is judged, "
               "is the full floor reading each listed window's process and its program's file once per process (see "
               "the refresh beside it above). The bare and titles floors are below "
               "what any correct program can do: the one lists nothing, the other every title unfiltered. Ratios pair "
               "the runs of one round." + PeerFaults());
    // Without a baseline the table has no rows, and PrintTable would still print its heading and
    // say it was not run.
    if (!baselineExe.empty())
        PrintTable(BaselineTable, "From the start-up rounds above, in which the baseline takes its turn.");
}
