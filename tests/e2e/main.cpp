// The driver's entry point: its options, the checks that the desktop is the one the cases assume,
// and the clean slate each case starts from.
#include "e2e.h"

#include <cstdio>
#include <cstring>

// Programs left by a crashed earlier run would hold the mutex and be found by the cases.
struct CleanSlate : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { EndStrayPrograms(); }
};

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
    SetExePath(DriverDirectory() + "\\..\\..\\brindelle.exe");
    for (int i = 1; i < argc; i++)
        if (!std::strncmp(argv[i], "--exe=", 6))
            SetExePath(WindowsPath(argv[i] + 6));
    if (GetFileAttributesA(ExePath().c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "brindelle_e2e: no program at %s (give --exe=PATH)\n", ExePath().c_str());
        return 2;
    }
    // The expected texts are Windows-1252 bytes and the expected geometry is the harness's desktop.
    if (GetACP() != 1252 || GetSystemMetrics(SM_CXSCREEN) != 1024 || GetSystemMetrics(SM_CYSCREEN) != 768) {
        std::fprintf(stderr, "brindelle_e2e: expected ANSI code page 1252 on a 1024x768 desktop, found %u on %dx%d\n",
                     GetACP(), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return 2;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}
