// Cloaked windows under Wine, whose window manager cloaks nothing and answers the cloak query with an
// error: the list is what it was, also where dwmapi.dll cannot be loaded or a stranger one lies beside the exe.
#include "e2e.h"

#include <algorithm>
#include <tuple>

static const DWORD CloakedAttribute = 14;   // DWMWA_CLOAKED
using GetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

static std::string SystemDirectory()
{
    char path[MAX_PATH] = "";
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

static std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(tolower(c)); });
    return text;
}

// The full path of the process's dwmapi.dll, or "" while it has none loaded.
static std::string LoadedDwmapi(const Program& program)
{
    std::vector<std::string> modules;
    testing::AssertionResult read = LoadedModules(program, modules);
    if (!read)
        return read.message();
    std::string found;
    for (const std::string& module : modules)
        if (Lower(module.substr(module.find_last_of('\\') + 1)) == "dwmapi.dll")
            found = module;
    return found;
}

TEST(Cloaking, WineAnswersTheCloakQueryWithNotImplemented)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture asked whether it is cloaked" }));
    HMODULE dwmapi = LoadLibraryA((SystemDirectory() + "\\dwmapi.dll").c_str());
    ASSERT_NE(dwmapi, nullptr) << "no dwmapi.dll in " << SystemDirectory();
    auto getAttribute =
        reinterpret_cast<GetWindowAttribute>(reinterpret_cast<void*>(GetProcAddress(dwmapi, "DwmGetWindowAttribute")));
    ASSERT_NE(getAttribute, nullptr);
    DWORD cloaked = 0xCCCCCCCC;
    HRESULT answer = getAttribute(fixture.window, CloakedAttribute, &cloaked, sizeof cloaked);
    // Should a later Wine answer, cloaked windows become possible here: cloak a fixture in these cases then.
    EXPECT_EQ(Hex(answer), Hex(E_NOTIMPL)) << "value " << Hex(cloaked);
    FreeLibrary(dwmapi);
}

// ---- the program as shipped, without dwmapi.dll, and beside a stranger dwmapi.dll ----

enum Variant { AsShipped, WithoutDwmapi, BesideAPlantedDwmapi };

struct VariantCase {
    Variant variant;
    const char* name;
};

static const VariantCase Variants[] = {
    { AsShipped,            "AsShipped" },
    { WithoutDwmapi,        "WithDwmapiDisabled" },
    { BesideAPlantedDwmapi, "BesideAStrangerDwmapi" },
};

// Without dwmapi: a renamed copy for which Wine disables the library. Planted: a copy in a directory of
// its own, beside a stranger dwmapi.dll that Wine would take first, as Windows does, for a load by bare name.
static testing::AssertionResult MakeVariant(Variant variant, ExeCopy& exe)
{
    if (variant == AsShipped)
        return testing::AssertionSuccess();
    if (variant == WithoutDwmapi)
        return MakeExeWithout(exe, "brindelle-nodwmapi.exe", { "dwmapi" });
    return MakeExeBesideStubs(exe, "brindelle-planted-dwmapi.exe", { "dwmapi" });
}

struct CloakFilter {
    const char* name;
    const char* filter;                 // the fifth group
    bool listed[FilterFixtureCount];
    bool asks;                          // the filter needs the cloak of the visible fixtures
};

static const CloakFilter CloakFilters[] = {
    /* name             filter           plain  hidden tool   minimized   asks */
    { "Default",        nullptr,         { true,  false, false, true },  true },
    { "NoCondition",    "0;0;0;0",       { true,  true,  true,  true },  false },
    // styleHidden = WS_VISIBLE: only invisible windows, a cloaked one among them.
    { "OnlyInvisible",  "0;$10000000",   { false, true,  false, false }, true },
};

static void PrintTo(const VariantCase& row, std::ostream* out) { *out << row.name; }
static void PrintTo(const CloakFilter& row, std::ostream* out) { *out << row.name; }

using CloakRow = std::tuple<VariantCase, CloakFilter>;

static std::string CloakRowName(const testing::TestParamInfo<CloakRow>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

class CloakingFallback : public testing::TestWithParam<CloakRow> {};

TEST_P(CloakingFallback, TheListIsAsBeforeWhereTheCloakCannotBeAsked)
{
    const VariantCase& variant = std::get<0>(GetParam());
    const CloakFilter& row = std::get<1>(GetParam());
    Fixture fixtures[FilterFixtureCount];
    ASSERT_TRUE(OpenFilterFixtures(fixtures));
    ExeCopy exe;
    ASSERT_TRUE(MakeVariant(variant.variant, exe));
    LaunchOptions launch;
    launch.exePath = exe.path;
    launch.parameters = FilterParameters(row.filter);
    Program program;
    ASSERT_TRUE(LaunchReady(program, launch));
    ExpectListed(ListItems(Control(program, ListId)), fixtures, row.listed);
    // Loaded on the first cloak query, from the system directory only; never where it is disabled.
    std::string expected = row.asks && variant.variant != WithoutDwmapi ? Lower(SystemDirectory() + "\\dwmapi.dll") : "";
    EXPECT_EQ(Lower(LoadedDwmapi(program)), expected) << "the dwmapi.dll loaded in the program";
    if (variant.variant == BesideAPlantedDwmapi) {
        EXPECT_FALSE(StubLoaded(exe, "dwmapi")) << "the stranger " << StubPath(exe, "dwmapi") << " was loaded";
    }
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Variants, CloakingFallback,
                         testing::Combine(testing::ValuesIn(Variants), testing::ValuesIn(CloakFilters)), CloakRowName);
