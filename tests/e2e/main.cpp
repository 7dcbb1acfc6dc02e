// The driver's entry point: its options, the checks that the desktop is the one the cases assume,
// the clean slate each case starts from, and a filter that selects nothing failing the run.
#include "e2e.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../selected_tests.h"

// Programs left by a crashed earlier run would hold the mutex and be found by the cases.
struct CleanSlate : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { EndStrayPrograms(); }
};

// A parameterised suite is named after its table ("Ways/Ending"): a pattern that names a suite also
// selects its rows, so that --gtest_filter=Ending.* runs the Ending cases and -Ending.* leaves them out.
// Patterns are separated by ':', and the negative ones follow the first '-'.
static std::string WithTables(const std::string& patterns)
{
    std::vector<std::string> kept;
    for (size_t start = 0; start < patterns.size();) {
        size_t end = std::min(patterns.find(':', start), patterns.size());
        std::string pattern = patterns.substr(start, end - start);
        start = end + 1;
        // "*..." already matches any table's name, and "Ways/Ending.*" names one.
        bool suiteAlone = !pattern.empty() && pattern[0] != '*' &&
                          pattern.substr(0, pattern.find('.')).find('/') == std::string::npos;
        for (const std::string& each : { pattern, suiteAlone ? "*/" + pattern : std::string() })
            if (!each.empty() && std::find(kept.begin(), kept.end(), each) == kept.end())
                kept.push_back(each);
    }
    std::string joined;
    for (const std::string& pattern : kept)
        joined += (joined.empty() ? "" : ":") + pattern;
    return joined;
}

static std::string WithParameterisedSuites(const std::string& filter)
{
    size_t negative = filter.find('-');
    if (negative == std::string::npos)
        return WithTables(filter);
    return WithTables(filter.substr(0, negative)) + "-" + WithTables(filter.substr(negative + 1));
}

static std::string WindowsPath(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(filter, WithParameterisedSuites(GTEST_FLAG_GET(filter)));
    SetExePath(DriverDirectory() + "\\..\\..\\brindelle.exe");
    for (int i = 1; i < argc; i++)
        if (!std::strncmp(argv[i], "--exe=", 6))
            SetExePath(WindowsPath(argv[i] + 6));
    if (GetFileAttributesA(ExePath().c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "brindelle_e2e: no program at %s (give --exe=PATH)\n", ExePath().c_str());
        return 2;
    }
    // The expected texts are Windows-1252 bytes and the expected geometry is the harness's desktop; the
    // double-byte suite runs in a prefix of code page 932, which scripts/e2e-run.sh names.
    const char* named = std::getenv("BRINDELLE_CODEPAGE");
    UINT codePage = named ? static_cast<UINT>(std::atoi(named)) : 1252;
    if (GetACP() != codePage || GetSystemMetrics(SM_CXSCREEN) != 1024 || GetSystemMetrics(SM_CYSCREEN) != 768) {
        std::fprintf(stderr, "brindelle_e2e: expected ANSI code page %u on a 1024x768 desktop, found %u on %dx%d\n",
                     codePage, GetACP(), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return 2;
    }
    StartFromACleanDesktop();
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RunSelectedTests("brindelle_e2e");
}
