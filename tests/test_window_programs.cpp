// Each listed window's program: a query's words found in its file's name, the process read once and held
// while it has listed windows, let go when they are gone, and the file reached as the icon search reads it.
#include "tests/desktop_test.h"

#include <algorithm>

#include "app/handlers.h"
#include "records/app_state.h"
#include "winlist/window_list.h"
#include "winlist/window_programs.h"

namespace {

// Gives each table row its own test name. GoogleTest takes letters, digits and underscores only,
// with no name twice in one suite, so a row's name must keep to both.
template <typename Row> std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// The tests here run in three moves: windows and processes are put into the fake Desktop,
// RefreshWindowList walks them, and the requests or the listed texts are compared. Nothing is read
// from a process until that walk, so a change to the fake shows only after the next refresh.
class WindowProgramTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        OpenMainWindow();
    }
    // The path belongs to the process id and not to the window. Windows added with one id share a
    // path, and adding a window with an id used before replaces the path for that id.
    FakeWindow& AddProgramWindow(const std::string& title, uint32_t process, const std::u16string& path)
    {
        FakeWindow& window = AddWindow(title);
        window.process = process;
        Desktop.processPaths[process] = path;
        return window;
    }
    // Sends the query as the window receives it, one UTF-16 unit an event. The units are added to
    // whatever the search query already holds, so a test that types twice must clear it in
    // between.
    void Type(const std::u16string& query)
    {
        for (char16_t unit : query)
            HandleEvent(EventCharacter, unit);
    }
    // The requests come back in the order they were made, with the "file " mark still in front, so
    // expected values must carry it too.
    std::vector<std::string> FileReads()
    {
        std::vector<std::string> files;
        for (const std::string& request : Desktop.iconRequests)
            if (request.compare(0, 5, "file ") == 0)
                files.push_back(request);
        return files;
    }
    // Counts over the whole test, not since the last walk. The prefix is given with its space, as
    // in "open ", so that it matches the request's whole first word.
    size_t Requests(const std::string& prefix)
    {
        return std::count_if(Desktop.processRequests.begin(), Desktop.processRequests.end(),
                             [&](const std::string& request) { return request.compare(0, prefix.size(), prefix) == 0; });
    }
};

// ---- which windows a word finds ----

enum ProcessKind { Named, Unnamed, Unopenable };

struct NameCase {
    const char* name;
    const char* title;
    const char16_t* path;
    // Named leaves the process as added. Unnamed can be opened but has no path to give, and
    // Unopenable fails one step earlier, at the opening.
    ProcessKind process;
    const char16_t* query;
    bool found;
};
// GoogleTest finds this by the argument's type, so it must stay in the row's namespace. A failure
// then prints the row's name instead of the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Holds "Office" in two folder names and not in the file's name, which is what the NoFolder row
// relies on.
const char16_t* const Excel = u"C:\\Program Files\\Microsoft Office\\root\\Office16\\EXCEL.EXE";
const char16_t* const Regedit = u"C:\\Windows\\regedit.exe";

// Each query word may be found in the title or in the file's name, but must lie wholly inside one
// of them. With "budget.xlsx" and EXCEL.EXE, "excel budget" takes one word from each and finds the
// window. "xlsxexcel" would appear only if the two texts were joined without a gap, so it finds
// nothing. "excel report" fails because one word is in neither. The last four rows show that a
// missing name costs only the matches by name: the title is still searched.
const NameCase NameCases[] = {
    /* name                             title               path                              process     query                found */
    { "AWordInTheProgramsNameOnly",     "Registry Editor",  Regedit,                          Named,      u"regedit",          true },
    { "APieceOfTheProgramsName",        "Registry Editor",  Regedit,                          Named,      u"edit",             true },
    { "AWordInTheTitleOnly",            "budget.xlsx",      Excel,                            Named,      u"budget",           true },
    { "OneWordOfEach",                  "budget.xlsx",      Excel,                            Named,      u"excel budget",     true },
    { "OneWordOfEachInTheOtherOrder",   "budget.xlsx",      Excel,                            Named,      u"budget excel",     true },
    { "AWordInNeither",                 "budget.xlsx",      Excel,                            Named,      u"excel report",     false },
    { "AWordDoesNotBridgeTitleAndName", "budget.xlsx",      Excel,                            Named,      u"xlsxexcel",        false },
    { "NoFolder",                       "budget.xlsx",      Excel,                            Named,      u"office",           false },
    { "NoExtension",                    "budget.xlsx",      Excel,                            Named,      u"excel.exe",        false },
    { "CaseInTheName",                  "Untitled",         u"C:\\Tools\\NotePad++.exe",      Named,      u"NOTEPAD++",        true },
    { "AccentsInTheName",               "Sans titre",       u"C:\\Outils\\\u00C9diteur.exe",  Named,      u"editeur",          true },
    { "AccentsInTheQuery",              "Sans titre",       u"C:\\Outils\\Editeur.exe",       Named,      u"\u00C9DITEUR",     true },
    { "WidthsInTheQuery",               "Sans titre",       u"C:\\Outils\\Editeur.exe",       Named,      u"\uFF45\uFF44\uFF49\uFF54", true },
    { "DotsInsideTheName",              "Tool",             u"C:\\x\\my.tool.exe",            Named,      u"my.tool",          true },
    { "AWayOfWritingTheFolder",         "Console",          u"Z:\\tmp\\brindelle\\icon-red.exe", Named,  u"icon-red",         true },
    { "WithoutANameTheTitleFinds",      "budget.xlsx",      Excel,                            Unnamed,    u"budget",           true },
    { "WithoutANameTheNameCannotFind",  "budget.xlsx",      Excel,                            Unnamed,    u"excel",            false },
    { "UnopenedTheTitleFinds",          "budget.xlsx",      Excel,                            Unopenable, u"budget",           true },
    { "UnopenedTheNameCannotFind",      "budget.xlsx",      Excel,                            Unopenable, u"excel",            false },
};

class ProgramNameTest : public WindowProgramTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProgramNameTest, EachWordIsFoundInTheTitleOrTheProgramsName)
{
    const NameCase& c = GetParam();
    // A second window that no query in the table matches. If typing did not filter, it would stay
    // in the list and fail the found rows as well as the others.
    AddWindow("Other window").process = 8;
    Desktop.processPaths[8] = u"C:\\Windows\\other.exe";
    AddProgramWindow(c.title, 7, c.path);
    // The path is taken away after AddProgramWindow because that call is what puts it there.
    if (c.process == Unnamed)
        Desktop.processPaths.erase(7);
    if (c.process == Unopenable)
        Desktop.unopenable.push_back(7);
    // The walk comes before the typing: it lists the windows and reads their programs, and the
    // typed query then narrows that list.
    RefreshWindowList();
    Type(c.query);
    EXPECT_EQ(c.found ? std::vector<std::string>{ c.title } : std::vector<std::string>{}, ListTexts());
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramNameTest, ::testing::ValuesIn(NameCases), NameOf<NameCase>);

// The list shows labels alone, the program's name nowhere.
TEST_F(WindowProgramTest, TheListShowsTheLabelsAsTheyWere)
{
    AddProgramWindow("Registry Editor", 7, Regedit);
    RefreshWindowList();
    EXPECT_EQ(std::vector<std::string>{ "Registry Editor" }, ListTexts());
    // "regedit" is not in "Registry Editor", so the window is found by its program alone. That is
    // the case in which the program's name could slip into the shown text.
    Type(u"regedit");
    EXPECT_EQ(std::vector<std::string>{ "Registry Editor" }, ListTexts());
}

// ---- the processes held ----

// GetWindowThreadProcessId once a listed window; the process's file read once while it has listed windows.
TEST_F(WindowProgramTest, EachProcessIsReadOnceAndHeldWhileItHasListedWindows)
{
    // Three windows of process 7 and one of process 8 make four owner reads a walk, but only two
    // processes to open.
    for (const char* title : { "App one", "App two", "App three" })
        AddProgramWindow(title, 7, u"C:\\Programs\\app.exe");
    AddProgramWindow("Other", 8, u"C:\\Programs\\other.exe");
    // Not listed, so its owner is not asked for and process 9 is never opened. Were it counted,
    // there would be five owner reads.
    AddWindow("Hidden", 0).process = 9;
    for (int walk = 1; walk <= 3; walk++) {
        // Only the owner reads start again at each walk. The process requests pile up over all
        // three, so finding the same four after the third walk shows that nothing was opened, read
        // or closed again.
        Desktop.ownerReads = 0;
        RefreshWindowList();
        EXPECT_EQ(4, Desktop.ownerReads) << "walk " << walk << ": one read a listed window";
        EXPECT_EQ((std::vector<std::string>{ "open 7", "path 7", "open 8", "path 8" }), Desktop.processRequests)
            << "walk " << walk;
        EXPECT_EQ(2u, Desktop.openProcesses.size()) << "walk " << walk;
    }
}

TEST_F(WindowProgramTest, AProcessWhoseListedWindowsAreGoneIsLetGo)
{
    AddProgramWindow("App", 7, u"C:\\Programs\\app.exe");
    FakeWindow& other = AddProgramWindow("Other", 8, u"C:\\Programs\\other.exe");
    RefreshWindowList();
    other.style = 0;   // hidden: no longer listed
    RefreshWindowList();
    // Only process 8 is closed. Process 7 still has a listed window, so its handle stays and its
    // path is not read a second time.
    EXPECT_EQ((std::vector<std::string>{ "open 7", "path 7", "open 8", "path 8", "close 8" }), Desktop.processRequests);
    DestroyWindow(Desktop.windows[0].handle);
    RefreshWindowList();
    EXPECT_TRUE(Desktop.openProcesses.empty());
    EXPECT_EQ(0, Desktop.strayProcessCloses);
}

// A process ended: once its windows are gone its handle is let go, so that its id may name another
// process, whose own file is then read; another process, given another id, is read as new.
TEST_F(WindowProgramTest, AProcessThatEndedAndAnotherStartedShowTheirOwnNames)
{
    AddProgramWindow("Window", 7, u"C:\\Programs\\first.exe");
    RefreshWindowList();
    DestroyWindow(Desktop.windows[0].handle);
    // This walk, between the end of one window and the start of the next, is what closes process
    // 7. Without it the id would still be held with first.exe's name, and second.exe would not be
    // read.
    RefreshWindowList();
    AddProgramWindow("Window", 7, u"C:\\Programs\\second.exe");
    AddProgramWindow("Window", 9, u"C:\\Programs\\third.exe");
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "open 7", "path 7", "close 7", "open 7", "path 7", "open 9", "path 9" }),
              Desktop.processRequests);
    for (const char16_t* query : { u"first", u"second", u"third" }) {
        // Typing adds to the query, so without this the second turn would search for
        // "firstsecond".
        AppState.searchQuery.clear();
        Type(query);
        // The query is compared as a string because comparing the pointers would not compare the
        // text. The first program is gone and finds nothing, while each of the other two finds its
        // one window.
        EXPECT_EQ(query == std::u16string(u"first") ? 0u : 1u, Desktop.items.size()) << ToAnsi(query);
    }
}

// Programs that come and go, a new process every walk: as many handles held as processes with listed
// windows, whatever the churn, and none once they are gone.
TEST_F(WindowProgramTest, HandlesHeldStayBoundedWhileProgramsComeAndGo)
{
    size_t mostPlaces = 0;
    for (uint32_t process = 100; process < 1100; process++) {
        // The letter comes from the id modulo 26, so process 100 runs appw.exe and process 126
        // runs it again. Different processes with one path must still be held apart.
        AddProgramWindow("Window " + std::to_string(process), process, u"C:\\Programs\\app" + std::u16string(1, u'a' + process % 26) + u".exe")
            .handle = 0x10000 + process;   // AddWindow's handles count the windows, which are destroyed here
        // Runs before the walk: when process 105 adds the sixth window, the one of process 100
        // goes. Each walk thus sees five windows at most.
        if (Desktop.windows.size() > 5)
            DestroyWindow(Desktop.windows[0].handle);
        RefreshWindowList();
        ASSERT_EQ(Desktop.windows.size(), Desktop.openProcesses.size()) << "process " << process;
        mostPlaces = std::max(mostPlaces, ListedPrograms.programs.size());
    }
    // Five programs are listed at most, and the bound allows one place more. A table that kept a
    // place for each process seen would reach 1000.
    EXPECT_LE(mostPlaces, 6u);
    while (!Desktop.windows.empty())
        DestroyWindow(Desktop.windows[0].handle);
    RefreshWindowList();
    EXPECT_TRUE(Desktop.openProcesses.empty());
    EXPECT_EQ(0, Desktop.strayProcessCloses);
}

// Tried once a walk, whatever the number of its windows, and never held.
TEST_F(WindowProgramTest, AProcessThatCannotBeOpenedOrNamedIsTriedOnceAWalk)
{
    for (const char* title : { "Protected one", "Protected two" })
        AddWindow(title).process = 7;
    Desktop.unopenable.push_back(7);
    for (const char* title : { "Unnamed one", "Unnamed two" })
        AddWindow(title).process = 8;
    for (int walk = 1; walk <= 2; walk++) {
        RefreshWindowList();
        // Both processes are tried on every walk, 7 failing at the opening and 8 at its path. That
        // makes two opens and one path read a walk, so four and two after the second.
        EXPECT_EQ(2u * walk, Requests("open ")) << "walk " << walk;
        EXPECT_EQ(1u * walk, Requests("path ")) << "walk " << walk;
        // Process 8 did open, so its handle must be let go within the same walk once no path comes
        // back.
        EXPECT_TRUE(Desktop.openProcesses.empty()) << "walk " << walk;
    }
}

// ---- the file the icon search reads ----

TEST_F(WindowProgramTest, TheIconSearchReadsTheFileByThePathTheWalkRead)
{
    for (const char* title : { "App one", "App two" })
        AddProgramWindow(title, 7, u"C:\\Programs\\app.exe");
    RefreshWindowList();
    // Counted after the walk, so that any process request made by the icon job shows as a
    // difference.
    size_t processReads = Desktop.processRequests.size();
    RunLastIconJob();
    EXPECT_EQ(processReads, Desktop.processRequests.size()) << "the search read a process again";
    // Two windows of one process lead to a single read of the file.
    EXPECT_EQ(std::vector<std::string>{ "file C:\\Programs\\app.exe" }, FileReads());
}

// A 32-bit program on 64-bit Windows is given a 64-bit program's real path, in System32, which the file
// system turns into SysWOW64 for it: the file is read through Sysnative, and the name is the file's.
TEST_F(WindowProgramTest, A64BitProgramsSystemFileIsReadThroughSysnative)
{
    Desktop.redirectedWindowsFolder = u"C:\\Windows";
    // The folder is spelled otherwise than the redirected one, so the match must ignore case. The
    // result keeps the given spelling, and only the system32 part is replaced.
    AddProgramWindow("Untitled - Notepad", 7, u"C:\\WINDOWS\\system32\\notepad.exe");
    AddProgramWindow("Registry Editor", 8, Regedit);
    RefreshWindowList();
    RunLastIconJob();
    EXPECT_EQ((std::vector<std::string>{ "file C:\\WINDOWS\\Sysnative\\notepad.exe", "file C:\\Windows\\regedit.exe" }),
              FileReads());
    Type(u"notepad");
    EXPECT_EQ(std::vector<std::string>{ "Untitled - Notepad" }, ListTexts());
}

struct SystemPathCase {
    const char* name;
    const char16_t* path;
    const char16_t* windowsFolder;   // empty where nothing is redirected
    const char16_t* read;
};
void PrintTo(const SystemPathCase& c, std::ostream* os) { *os << c.name; }

// Only a whole folder named System32, directly under the Windows folder and with something after
// it, is replaced. So System32x, C:\Tools\System32 and the bare folder stay as given. The Windows
// folder may end in a backslash or not, and the result has a single one either way.
const SystemPathCase SystemPathCases[] = {
    /* name                      path                                     Windows folder    read as */
    { "System32",                u"C:\\Windows\\System32\\notepad.exe",   u"C:\\Windows",   u"C:\\Windows\\Sysnative\\notepad.exe" },
    { "InAnyCase",               u"c:\\WINDOWS\\sYsTeM32\\notepad.exe",   u"C:\\Windows",   u"c:\\WINDOWS\\Sysnative\\notepad.exe" },
    { "ASubfolder",              u"C:\\Windows\\System32\\wbem\\wmi.exe", u"C:\\Windows",   u"C:\\Windows\\Sysnative\\wbem\\wmi.exe" },
    { "AFolderEndingInItsMark",  u"C:\\Windows\\System32\\notepad.exe",   u"C:\\Windows\\", u"C:\\Windows\\Sysnative\\notepad.exe" },
    { "AnotherWindowsFolder",    u"D:\\WinNT\\System32\\notepad.exe",     u"D:\\WinNT",     u"D:\\WinNT\\Sysnative\\notepad.exe" },
    { "NotRedirected",           u"C:\\Windows\\System32\\notepad.exe",   u"",              u"C:\\Windows\\System32\\notepad.exe" },
    { "SysWow64",                u"C:\\Windows\\SysWOW64\\notepad.exe",   u"C:\\Windows",   u"C:\\Windows\\SysWOW64\\notepad.exe" },
    { "TheWindowsFolderItself",  u"C:\\Windows\\regedit.exe",             u"C:\\Windows",   u"C:\\Windows\\regedit.exe" },
    { "ALongerFolderName",       u"C:\\Windows\\System32x\\tool.exe",     u"C:\\Windows",   u"C:\\Windows\\System32x\\tool.exe" },
    { "System32OfAnotherFolder", u"C:\\Tools\\System32\\tool.exe",        u"C:\\Windows",   u"C:\\Tools\\System32\\tool.exe" },
    { "TheFolderAlone",          u"C:\\Windows\\System32\\",              u"C:\\Windows",   u"C:\\Windows\\System32\\" },
};

class SystemPathTest : public DesktopTest, public ::testing::WithParamInterface<SystemPathCase> {};

TEST_P(SystemPathTest, IsReadAsThe64BitProgramsOwn)
{
    const SystemPathCase& c = GetParam();
    std::u16string given = c.path, folder = c.windowsFolder;
    // The path is rewritten in place and grows by one unit, since Sysnative has nine letters and
    // System32 eight. The buffer therefore has to be larger than the text given.
    char16_t path[PathUnits];
    std::copy(given.c_str(), given.c_str() + given.size() + 1, path);
    int length = NativeSystemPath(path, int(given.size()), folder.c_str(), int(folder.size()));
    EXPECT_EQ(std::u16string(c.read), std::u16string(path, length));
    // The end mark must move with the text, as the length grew.
    EXPECT_EQ(u'\0', path[length]);
}

// One unit longer, a path of the most units a read gives would not fit with its end: it is read as it is.
TEST(SystemPathTest, APathThatWouldNotFitIsLeftAsItIs)
{
    for (size_t units : { 257, 258, 259 }) {
        // The folder with its last backslash is 20 units, so the padding brings the path to
        // exactly the wanted length. 258 units become 259 and are still rewritten, while 259 would
        // become 260 and stay as given.
        std::u16string given = u"C:\\Windows\\System32\\" + std::u16string(units - 20, u'x');
        char16_t path[PathUnits];
        std::copy(given.c_str(), given.c_str() + given.size() + 1, path);
        int length = NativeSystemPath(path, int(given.size()), u"C:\\Windows", 10);
        std::u16string read(path, length);
        EXPECT_EQ(units < 259 ? u"C:\\Windows\\Sysnative\\" + given.substr(20) : given, read) << units << " units";
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SystemPathTest, ::testing::ValuesIn(SystemPathCases), NameOf<SystemPathCase>);

// ---- the file's name ----

struct FileNameCase {
    const char* name;
    const char16_t* path;
    const char16_t* fileName;
};
void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.name; }

// The name starts after the last slash of either kind and ends before its last dot. So
// archive.tar.gz gives "archive.tar". A dot in a folder, as in C:\x.y\tool, cuts nothing, and a
// dot that starts the name is part of it, so .hidden stays whole.
const FileNameCase FileNameCases[] = {
    /* name                 path                                file name */
    { "FolderAndExtension", u"C:\\Windows\\notepad.exe",        u"notepad" },
    { "DeepFolder",         u"Z:\\tmp\\a.b\\icon-red.exe",      u"icon-red" },
    { "TheLastExtension",   u"C:\\x\\archive.tar.gz",           u"archive.tar" },
    { "NoExtension",        u"C:\\x.y\\tool",                   u"tool" },
    { "ADotFirst",          u"C:\\x\\.hidden",                  u".hidden" },
    { "NoFolder",           u"notepad.exe",                     u"notepad" },
    { "ForwardSlash",       u"C:/Tools/putty.exe",              u"putty" },
};

class FileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameTest, HasNoFolderAndNoExtension)
{
    std::u16string path = GetParam().path;
    // The length is passed beside the pointer and leaves out the terminating zero.
    EXPECT_EQ(std::u16string(GetParam().fileName), std::u16string(ProgramFileName(path.c_str(), int(path.size()))));
}

INSTANTIATE_TEST_SUITE_P(FileNames, FileNameTest, ::testing::ValuesIn(FileNameCases), NameOf<FileNameCase>);

}  // namespace
