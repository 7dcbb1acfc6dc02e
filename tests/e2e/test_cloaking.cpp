// Cloaked windows under Wine, whose window manager cloaks nothing and answers the cloak query with an
// error: the list is what it was, also where dwmapi.dll cannot be loaded or a stranger one lies beside the exe.
#include "e2e.h"

#include <tlhelp32.h>

#include <algorithm>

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
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program.info.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return "(modules unreadable, error " + std::to_string(GetLastError()) + ")";
    std::string found;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        if (Lower(entry.szModule) == "dwmapi.dll")
            found = entry.szExePath;
    CloseHandle(snapshot);
    return found;
}

static std::string TempPath(const std::string& name)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    return temp + name;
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

static const struct {
    Variant variant;
    const char* name;
} Variants[] = {
    { AsShipped,            "as shipped" },
    { WithoutDwmapi,        "dwmapi.dll disabled for it" },
    { BesideAPlantedDwmapi, "a stranger dwmapi.dll beside it" },
};

// A file, or an empty directory, removed when it goes out of scope.
struct Removed {
    std::string path;
    bool isDirectory = false;
    ~Removed()
    {
        if (!path.empty())
            isDirectory ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
    }
};

// Where the exe of a variant lies; removed in the reverse order: the planted DLL, the copy with its
// Wine key, their directory.
struct VariantExe {
    Removed directory;
    CrippledExe copy;
    Removed planted;
};

// Without dwmapi: a renamed copy whose per-application DllOverrides disable the library, as
// MakeExeWithoutRichEdit does for the rich edit. Planted: a copy in a directory of its own, beside a
// stranger dwmapi.dll, which a load by bare name would pick first.
static testing::AssertionResult MakeVariant(Variant variant, VariantExe& exe)
{
    if (variant == AsShipped)
        return testing::AssertionSuccess();
    std::string name = "brindelle-nodwmapi.exe";
    if (variant == BesideAPlantedDwmapi) {
        exe.directory.path = TempPath("brindelle-planted");
        exe.directory.isDirectory = true;
        CreateDirectoryA(exe.directory.path.c_str(), nullptr);
        name = "brindelle-planted\\brindelle.exe";
    }
    exe.copy.path = TempPath(name);
    if (!CopyFileA(ExePath().c_str(), exe.copy.path.c_str(), FALSE))
        return testing::AssertionFailure() << "cannot copy " << ExePath() << " to " << exe.copy.path << " (error "
                                           << GetLastError() << ")";
    if (variant == BesideAPlantedDwmapi) {
        // Any DLL will do: loaded, it would show in the process's modules under this path.
        exe.planted.path = exe.directory.path + "\\dwmapi.dll";
        std::string stranger = DriverDirectory() + "\\brindelle_e2e_heartbeat.dll";
        if (!CopyFileA(stranger.c_str(), exe.planted.path.c_str(), FALSE))
            return testing::AssertionFailure() << "cannot copy " << stranger << " to " << exe.planted.path;
        return testing::AssertionSuccess();
    }
    exe.copy.appKey = "Software\\Wine\\AppDefaults\\brindelle-nodwmapi.exe";
    std::string overrides = exe.copy.appKey + "\\DllOverrides";
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, overrides.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr))
        return testing::AssertionFailure() << "cannot create HKCU\\" << overrides;
    // An empty load order disables the library.
    RegSetValueExA(key, "dwmapi", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegCloseKey(key);
    return testing::AssertionSuccess();
}

enum { Plain, Hidden, Tool, Minimized, FixtureCount };
static const char* const FixtureNames[FixtureCount] = { "plain", "hidden", "tool window", "minimized" };

static const struct {
    const char* name;
    const char* filter;       // the fifth group; null: no parameters
    bool listed[FixtureCount];
    bool asks;                // the filter needs the cloak of the visible fixtures
} Filters[] = {
    /* name             filter           plain  hidden tool   minimized   asks */
    { "Default",        nullptr,         { true,  false, false, true },  true },
    { "NoCondition",    "0;0;0;0",       { true,  true,  true,  true },  false },
    // styleHidden = WS_VISIBLE: only invisible windows, a cloaked one among them.
    { "OnlyInvisible",  "0;$10000000",   { false, true,  false, false }, true },
};

TEST(Cloaking, TheListIsAsBeforeWhereTheCloakCannotBeAsked)
{
    Fixture fixtures[FixtureCount];
    FixtureOptions options;
    options.title = "Fixture plain";
    ASSERT_TRUE(OpenFixture(fixtures[Plain], options));
    options.title = "Fixture hidden";
    options.show = SW_HIDE;
    ASSERT_TRUE(OpenFixture(fixtures[Hidden], options));
    options.title = "Fixture tool window";
    options.show = SW_SHOWNORMAL;
    options.exStyle = WS_EX_TOOLWINDOW;
    ASSERT_TRUE(OpenFixture(fixtures[Tool], options));
    options.title = "Fixture minimized";
    options.show = SW_SHOWMINIMIZED;
    options.exStyle = 0;
    ASSERT_TRUE(OpenFixture(fixtures[Minimized], options));
    const std::string systemDwmapi = Lower(SystemDirectory() + "\\dwmapi.dll");

    for (const auto& variant : Variants) {
        SCOPED_TRACE(variant.name);
        VariantExe exe;
        ASSERT_TRUE(MakeVariant(variant.variant, exe));
        for (const auto& row : Filters) {
            SCOPED_TRACE(std::string(row.name) + ": [" + (row.filter ? row.filter : "no parameters") + "]");
            LaunchOptions launch;
            launch.exePath = exe.copy.path;
            if (row.filter)
                launch.parameters = std::string("\"\" \"\" \"\" \"\" \"") + row.filter + "\"";
            Program program;
            ASSERT_TRUE(LaunchReady(program, launch));
            std::vector<ListItem> items = ListItems(Control(program, ListId));
            for (int f = 0; f < FixtureCount; f++) {
                bool listed = std::any_of(items.begin(), items.end(),
                                          [&](const ListItem& item) { return item.data == HandleOf(fixtures[f].window); });
                EXPECT_EQ(listed, row.listed[f]) << "the " << FixtureNames[f] << " fixture is "
                                                 << (listed ? "listed" : "not listed") << " among " << items.size();
            }
            // Loaded on the first cloak query, from the system directory only; never where it is disabled.
            std::string loaded = Lower(LoadedDwmapi(program));
            std::string expected = row.asks && variant.variant != WithoutDwmapi ? systemDwmapi : "";
            EXPECT_EQ(loaded, expected) << "the dwmapi.dll loaded in the program";
            ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
            EXPECT_TRUE(EndedCleanly(program));
        }
    }
}
