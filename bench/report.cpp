// The report: the tables' rows gathered desktop by desktop, the goals judged, all printed as markdown
// on stdout at the end.
#include "bench.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

std::vector<Verdict> verdicts;

void AddRow(Table& table, const Desktop& desktop, const char* format, ...)
{
    char row[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(row, sizeof row, format, arguments);
    va_end(arguments);
    table.rows.push_back({ table.desktopColumn < 0 ? 0 : desktop.windows, row });
}

bool Planned(const DesktopRounds* planned, const Desktop& desktop)
{
    for (; planned && planned->desktop.windows; planned++)
        if (planned->desktop.windows == desktop.windows && planned->desktop.hidden == desktop.hidden)
            return planned->rounds > 0;
    return false;
}

// "| a | b | … |" with the text in the given column and empty cells elsewhere, as many as the header's.
static std::string RowOfOne(const Table& table, int column, const std::string& text, const std::string& desktop)
{
    size_t header = table.columns.find('\n');
    int columns = static_cast<int>(std::count(table.columns.begin(), table.columns.begin() + header, '|')) - 1;
    std::string row = "|";
    for (int i = 0; i < columns; i++)
        row += " " + (i == table.desktopColumn ? desktop : i == column ? text : std::string()) + " |";
    return row + "\n";
}

// The desktops whose fixture windows did not open.
static std::vector<Desktop> notOpened;

void DesktopNotOpened(const Desktop& desktop) { notOpened.push_back(desktop); }

// "20", "20 and 300", "20, 300 and 2,000".
static std::string Sizes(const std::vector<int>& sizes)
{
    std::string names;
    for (size_t i = 0; i < sizes.size(); i++)
        names += (i == 0 ? "" : i + 1 == sizes.size() ? " and " : ", ") + SizeName(sizes[i]);
    return names;
}

// Where a table's benchmark runs, said when it has no row: "it runs at 100 and 2,000 windows".
static std::string PlannedSizes(const DesktopRounds* planned)
{
    std::vector<int> sizes;
    for (; planned && planned->desktop.windows; planned++)
        if (std::find(sizes.begin(), sizes.end(), planned->desktop.windows) == sizes.end())
            sizes.push_back(planned->desktop.windows);
    return sizes.empty() ? std::string() : ": it runs at " + Sizes(sizes) + " windows";
}

void PrintTable(const Table& table, const std::string& note)
{
    std::printf("## %s\n\n", table.heading.c_str());
    std::vector<Table::Row> rows = table.rows;
    int first = table.desktopColumn == 0 ? 1 : 0;   // the first column that does not name the desktop
    for (const Desktop& desktop : notOpened)
        if (Planned(table.planned, desktop))
            rows.push_back({ desktop.windows, RowOfOne(table, first, "could not be run: the fixture windows did not open",
                                                       DesktopName(desktop)) });
    if (rows.empty()) {
        std::printf("Not run at this size%s.\n\n", PlannedSizes(table.planned).c_str());
        return;
    }
    // A size asked for where this table has nothing says so, in its place.
    for (int windows : desktops)
        if (table.desktopColumn >= 0 &&
            std::none_of(rows.begin(), rows.end(), [&](const Table::Row& row) { return row.windows == windows; }))
            rows.push_back({ windows, RowOfOne(table, first, "not run at this size", SizeName(windows)) });
    std::stable_sort(rows.begin(), rows.end(), [](const Table::Row& a, const Table::Row& b) { return a.windows < b.windows; });
    std::printf("%s\n", table.columns.c_str());
    for (const Table::Row& row : rows)
        std::printf("%s", row.text.c_str());
    std::printf("\n%s\n\n", note.c_str());
}

void Judge(const std::string& goal, const Desktop& desktop, const Summary& ratio, double most)
{
    bool met = !ratio.empty && std::lround(ratio.median * 100) <= std::lround(most * 100);
    verdicts.push_back({ goal, DesktopName(desktop) + " windows", Times(ratio), met });
}

void JudgeMs(const std::string& goal, const Desktop& desktop, const Summary& ms, double most)
{
    bool met = !ms.empty && std::lround(ms.median * 10) <= std::lround(most * 10);
    verdicts.push_back({ goal, DesktopName(desktop) + " windows", Format(ms, 1, " ms"), met });
}

// Each goal's desktops together, in the order they were run.
void PrintGoals()
{
    std::stable_sort(verdicts.begin(), verdicts.end(), [](const Verdict& a, const Verdict& b) { return a.goal < b.goal; });
    std::printf("## Goals\n\n");
    if (verdicts.empty()) {
        std::printf("None is judged at this size.\n\n");
        return;
    }
    std::printf("| Goal | Fixture windows | Measured | Met |\n|---|---|---|---|\n");
    for (const auto& verdict : verdicts)
        std::printf("| %s | %s | %s | %s |\n", verdict.goal.c_str(), verdict.desktop.c_str(), verdict.measured.c_str(),
                    verdict.met ? "yes" : "no");
    std::printf("\n");
}
