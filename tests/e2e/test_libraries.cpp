// The libraries the program loads: a stranger DLL lying beside the exe under a system library's name is
// never loaded, and the program starts and lists where the theme library is missing.
#include "e2e.h"

#include <uxtheme.h>

// Sees the program's list list the fixture and its text page drawn as the theme allows, then ends it.
static void ExpectListsAndEnds(Program& program, const Fixture& fixture, bool themed)
{
    EXPECT_NE(IndexOf(ListItems(Control(program, ListId)), fixture.window), -1) << "the fixture is not listed";
    // With visual styles on, the text page draws a themed border instead of the client edge.
    DWORD textPageExStyle = themed && IsThemeActive() ? 0 : WS_EX_CLIENTEDGE;
    EXPECT_EQ(Hex(ExStyleOf(Control(program, TextPageId))), Hex(textPageExStyle));
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// dwmapi.dll planted beside the exe is a row of the cloaking cases, which also see where it came from.
struct PlantedCase {
    const char* name;
    const char* library;   // the stub's name beside the exe, without .dll
    const char* refused;   // a library Wine refuses to the copy, or null
    bool markerCounts;     // false: Wine's user32 loads it by bare name, and frees it, as any process starts
    bool lists;            // false: no rich edit can be had, and the program shows its error box
    bool unrestricted;     // the copy finds no SetDefaultDllDirectories, as Windows 7 without KB2533623
};

static const PlantedCase PlantedLibraries[] = {
    /* name                                     library     refused     marker counts  lists  unrestricted */
    { "Uxtheme",                                "uxtheme",  nullptr,    false,         true,  false },  // theme calls
    { "RichEdit20",                             "riched20", nullptr,    true,          true,  false },  // the rich edit
    // The older rich edit, loaded where the newer is missing; Wine's needs the newer.
    { "RichEdit10",                             "riched32", "riched20", true,          false, false },
    // Loaded by the rich edit as its own import, after start-up has restricted the library search.
    { "ScriptShaping",                          "usp10",    nullptr,    true,          true,  false },
    // The list-view, imported: common controls 6 from the side-by-side store.
    { "CommonControls",                         "comctl32", nullptr,    true,          true,  false },
    // Where the search cannot be restricted: the rich edit by its full path, and its import from beside it.
    { "RichEdit20WithoutDefaultDirectories",    "riched20", nullptr,    true,          true,  true },
    { "ScriptShapingWithoutDefaultDirectories", "usp10",    nullptr,    true,          true,  true },
};

static void PrintTo(const PlantedCase& row, std::ostream* out) { *out << row.name; }

class PlantedLibrary : public testing::TestWithParam<PlantedCase> {};

// A program that cannot start beside the stub has loaded it too.
TEST_P(PlantedLibrary, IsNeverLoadedAndTheProgramRunsAsItWouldWithoutIt)
{
    const PlantedCase& row = GetParam();
    ExeCopy exe;
    std::string name = std::string("brindelle-planted-") + row.library + (row.unrestricted ? "-unrestricted" : "") +
                       ".exe";
    ASSERT_TRUE(MakeExeBesideStubs(exe, name.c_str(), { row.library }, row.refused));
    if (row.unrestricted) {
        ASSERT_TRUE(ReplaceInExe(exe, "SetDefaultDllDirectories", "SetDefaultDllDirectoriez"));
    }
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture beside the copy" }));
    LaunchOptions options;
    options.exePath = exe.path;
    Program program;
    ASSERT_TRUE(Launch(program, options));
    HWND box = nullptr;
    bool ran = row.lists ? static_cast<bool>(WaitUntilReady(program))
                         : WaitUntil([&] { return (box = ErrorBox(program)) != nullptr || !IsRunning(program); }) && box;
    const char* failure = row.lists ? "the program did not start" : "the program showed no error box";
    std::string how = ran ? "" : std::string(", and ") + failure;
    EXPECT_FALSE(StubResident(exe, program))
        << "the stranger " << StubPath(exe, row.library) << " lying beside the exe is loaded in the program" << how;
    if (row.markerCounts) {
        EXPECT_FALSE(StubLoaded(exe, row.library))
            << "the stranger " << StubPath(exe, row.library) << " lying beside the exe was loaded into the program "
            << "(its marker exists)" << how;
    }
    ASSERT_TRUE(ran) << failure;
    if (row.lists) {
        ExpectListsAndEnds(program, fixture, true);
    } else {
        ASSERT_TRUE(PressKey(box, VK_RETURN));
        EXPECT_TRUE(EndedCleanly(program));
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, PlantedLibrary, testing::ValuesIn(PlantedLibraries), RowName());

TEST(MissingLibrary, WithoutUxthemeTheProgramStartsListsAndDrawsTheClientEdge)
{
    ASSERT_TRUE(IsThemeActive()) << "visual styles are off in this prefix: the themed border cannot be told apart";
    ExeCopy exe;
    ASSERT_TRUE(MakeExeWithout(exe, "brindelle-nouxtheme.exe", { "uxtheme" }));
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture beside the copy" }));
    LaunchOptions options;
    options.exePath = exe.path;
    Program program;
    // Wine never reports such a process idle: WaitUntilReady spends its 10 s on WaitForInputIdle there
    // before it finds the list focused.
    ASSERT_TRUE(LaunchReady(program, options));
    ExpectListsAndEnds(program, fixture, false);
}
