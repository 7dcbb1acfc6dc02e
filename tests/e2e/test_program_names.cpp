// Finding a window by its program: each word typed is found in the window's title or in its program's
// file name, read from the process that runs it (fixture programs whose file names are not in their
// titles, Wine's own regedit), and the processes' handles that the program holds meanwhile stay bounded.
#include "e2e.h"

#include <algorithm>
#include <cstdio>
#include <memory>

static const COLORREF Red = RGB(220, 20, 20), Blue = RGB(30, 40, 230);
static const std::wstring Heading = Utf16(std::string("Nom de la fen\xEA") + "tre");

static std::string Names(const std::vector<HWND>& windows)
{
    std::string names;
    for (HWND window : windows)
        names += "[" + WindowText(window) + "] ";
    return names;
}

// Typed on the list, then the list seen showing these windows and no other.
static testing::AssertionResult FindsExactly(const Program& program, const std::wstring& query, std::vector<HWND> windows)
{
    HWND list = Control(program, ListId);
    testing::AssertionResult typed = TypeText(program.main, query);
    if (!typed)
        return typed;
    std::sort(windows.begin(), windows.end());
    std::vector<HWND> shown;
    bool found = WaitUntil([&] {
        if (ListHeadingUtf16(list) != Heading + L" : " + query)
            return false;
        shown.clear();
        for (const ListItem& item : ListItems(list))
            shown.push_back(reinterpret_cast<HWND>(static_cast<uintptr_t>(item.data)));
        std::sort(shown.begin(), shown.end());
        return shown == windows;
    });
    if (!found)
        return testing::AssertionFailure() << Printable(query) << " shows " << Names(shown) << "for " << Names(windows);
    return testing::AssertionSuccess();
}

// Escape clears the query: the list shows every window again.
static testing::AssertionResult ClearQuery(const Program& program)
{
    testing::AssertionResult pressed = PressKey(program.main, VK_ESCAPE);
    if (pressed && !WaitUntil([&] { return ListHeadingUtf16(Control(program, ListId)) == Heading; }))
        return testing::AssertionFailure() << "the query was not cleared";
    return pressed;
}

TEST(ProgramNames, AWordFindsTheWindowsOfTheProgramWhoseFileItNames)
{
    ExeCopy quinceExe, medlarExe;
    ASSERT_TRUE(MakeIconProgram(quinceExe, "brindelle_Quince.exe", Red));
    // The session's file names hold ASCII alone: accents in a program's name are the unit rows'.
    ASSERT_TRUE(MakeIconProgram(medlarExe, "brindelle_MedLar.exe", Blue));
    Program quince, medlar;
    ASSERT_TRUE(OpenIconHost(quince, quinceExe, 2));
    ASSERT_TRUE(OpenIconHost(medlar, medlarExe, 1));
    Fixture plain;
    ASSERT_TRUE(OpenFixture(plain, { "Fixture Many" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    std::vector<HWND> quinces = IconHostWindows(quince), medlars = IconHostWindows(medlar);
    ASSERT_EQ(quinces.size(), 2u);
    ASSERT_EQ(medlars.size(), 1u);
    HWND second = WindowText(quinces[0]) == "Many 00001" ? quinces[0] : quinces[1];
    std::vector<HWND> many = { quinces[0], quinces[1], medlars[0], plain.window };
    const struct {
        const wchar_t* query;
        std::vector<HWND> found;
    } rows[] = {
        { L"quince",                   quinces },                  // the file's name, in another case
        { L"QUINCE",                   quinces },
        { L"medlar",                   medlars },
        { L"M\u00C9DLAR",              medlars },                  // an accent in the query
        { L"quince 00001",             { second } },               // one word of each
        { L"many",                     many },                     // the titles, as before
        { L"quince medlar",            {} },                       // a word in neither
        { L"brindelle_medlar.exe",     {} },                       // no extension
        { L"temp",                     {} },                       // no folder
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(FindsExactly(program, row.query, row.found));
        ASSERT_TRUE(ClearQuery(program));
    }
    // The list shows the titles as they are, the program's name nowhere.
    for (const ListItem& item : ListItems(Control(program, ListId)))
        EXPECT_EQ(item.text.find("uince"), std::string::npos) << item.text;
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// Wine's registry editor is titled "Registry Editor", its file regedit.exe.
TEST(ProgramNames, WinesRegistryEditorIsFoundAsRegedit)
{
    Program regedit;
    LaunchOptions options;
    options.exePath = "C:\\windows\\regedit.exe";
    ASSERT_TRUE(Launch(regedit, options));
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND found : TopLevelWindows(regedit.info.dwProcessId))
            if (IsWindowVisible(found) && WindowText(found) == "Registry Editor")
                window = found;
        return window != nullptr;
    })) << "regedit's window did not show";
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    EXPECT_TRUE(FindsExactly(program, L"regedit", { window }));
    ASSERT_TRUE(ClearQuery(program));
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
    EndProgram(regedit);
}

// Wine's GetProcessHandleCount gives 0 for another process: each handle value of the program is tried
// with DuplicateHandle, and those that name a process counted.
static int ProcessHandlesOf(const Program& program)
{
    int processes = 0;
    for (uintptr_t value = 4; value < 0x4000; value += 4) {
        HANDLE copy = nullptr;
        if (!DuplicateHandle(program.info.hProcess, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            continue;
        processes += GetProcessId(copy) != 0;
        CloseHandle(copy);
    }
    return processes;
}

static testing::AssertionResult Refresh(const Program& program)
{
    DWORD_PTR ignored;
    if (!SendMessageTimeoutA(program.main, WM_COMMAND, RefreshCommand, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored))
        return testing::AssertionFailure() << "the refresh was not answered";
    return WaitForIcons(program);
}

// Three programs listed at a time, one of them ended and another started every 25 refreshes: the
// program holds one handle for each process with listed windows, the driver's own (its fixture) among
// them, and none for the processes gone.
TEST(ProgramNames, ProcessHandlesHeldStayBoundedOverAThousandRefreshesWhileProgramsComeAndGo)
{
    ExeCopy exes[2];
    ASSERT_TRUE(MakeIconProgram(exes[0], "brindelle_names_red.exe", Red));
    ASSERT_TRUE(MakeIconProgram(exes[1], "brindelle_names_blue.exe", Blue));
    Fixture plain;
    ASSERT_TRUE(OpenFixture(plain, { "Fixture" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(WaitForIcons(program));
    int alone = ProcessHandlesOf(program);
    const int listed = 3;
    std::unique_ptr<Program> hosts[listed];
    for (int i = 0; i < listed; i++) {
        hosts[i].reset(new Program);
        ASSERT_TRUE(OpenIconHost(*hosts[i], exes[i % 2], 1));
    }
    ASSERT_TRUE(Refresh(program));
    int withHosts = ProcessHandlesOf(program), most = withHosts, started = listed;
    EXPECT_EQ(withHosts, alone + listed) << "one handle held for each program listed";
    for (int refresh = 1; refresh <= 1000; refresh++) {
        if (refresh % 25 == 0) {
            std::unique_ptr<Program>& oldest = hosts[started % listed];
            EndProgram(*oldest);
            oldest.reset(new Program);
            ASSERT_TRUE(OpenIconHost(*oldest, exes[started % 2], 1)) << "refresh " << refresh;
            started++;
        }
        ASSERT_TRUE(Refresh(program)) << "refresh " << refresh;
        if (refresh % 100 == 0)
            most = std::max(most, ProcessHandlesOf(program));
    }
    for (std::unique_ptr<Program>& host : hosts)
        EndProgram(*host);
    ASSERT_TRUE(Refresh(program));
    int after = ProcessHandlesOf(program);
    std::printf("[ handles  ] to processes: %d alone, %d with %d programs, at most %d over 1,000 refreshes and %d "
                "programs started, %d once they ended\n", alone, withHosts, listed, most, started, after);
    EXPECT_LE(most, alone + listed);
    EXPECT_EQ(after, alone);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}
