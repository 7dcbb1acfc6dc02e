// The libraries the program loads: a stranger DLL lying beside the exe under a system library's name is
// never loaded, and the program starts and lists where the theme library is missing.
#include "e2e.h"

#include <uxtheme.h>

// Starts the copy, sees its list list a fixture and its text page drawn as the theme allows, and ends it.
// Reports a stub that the program loaded first: a start that fails is also a stub loaded in its place.
// A marker that Wine's own start-up leaves counts only where the row says so.
static void ExpectStartsListsAndEnds(ExeCopy& exe, const char* planted, bool markerCounts, bool themed)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture beside the copy" }));
    LaunchOptions options;
    options.exePath = exe.path;
    Program program;
    ASSERT_TRUE(Launch(program, options));
    testing::AssertionResult ready = WaitUntilReady(program);
    const char* started = ready ? "" : ", and the program did not start";
    if (planted) {
        EXPECT_FALSE(StubResident(exe, program))
            << "the stranger " << StubPath(exe, planted) << " lying beside the exe is loaded in the program" << started;
        if (markerCounts) {
            EXPECT_FALSE(StubLoaded(exe, planted))
                << "the stranger " << StubPath(exe, planted) << " lying beside the exe was loaded into the program "
                << "(its marker exists)" << started;
        }
    }
    ASSERT_TRUE(ready);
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
    bool markerCounts;     // false: Wine's user32 loads it by bare name, and frees it, as any process starts
};

static const PlantedCase PlantedLibraries[] = {
    /* name             library     marker counts */
    { "Uxtheme",        "uxtheme",  false },   // the theme calls
    { "RichEdit20",     "riched20", true },    // the text page's rich edit
    { "RichEdit10",     "riched32", true },    // the older rich edit, loaded where the newer is missing
    { "CommonControls", "comctl32", true },    // the list-view, imported: common controls 6 from the side-by-side store
};

static void PrintTo(const PlantedCase& row, std::ostream* out) { *out << row.name; }

class PlantedLibrary : public testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedLibrary, IsNeverLoadedAndTheProgramStartsAndLists)
{
    const PlantedCase& row = GetParam();
    ExeCopy exe;
    std::string name = std::string("brindelle-planted-") + row.library + ".exe";
    ASSERT_TRUE(MakeExeBesideStubs(exe, name.c_str(), { row.library }));
    ExpectStartsListsAndEnds(exe, row.library, row.markerCounts, true);
}

INSTANTIATE_TEST_SUITE_P(Libraries, PlantedLibrary, testing::ValuesIn(PlantedLibraries), RowName());

TEST(MissingLibrary, WithoutUxthemeTheProgramStartsListsAndDrawsTheClientEdge)
{
    ASSERT_TRUE(IsThemeActive()) << "visual styles are off in this prefix: the themed border cannot be told apart";
    // Wine never reports such a process idle: WaitUntilReady spends its 10 s on WaitForInputIdle there
    // before it finds the list focused.
    ExeCopy exe;
    ASSERT_TRUE(MakeExeWithout(exe, "brindelle-nouxtheme.exe", { "uxtheme" }));
    ExpectStartsListsAndEnds(exe, nullptr, false, false);
}
