// Each listed window's icon at the start of its row. Under Wine another process's windows and classes give
// no icon (WM_GETICON fails, GetClassLongPtr gives ERROR_INVALID_HANDLE), so what shows is the program
// file's icon or the default one: programs with an icon of their own colour are read back from the screen.
#include "e2e.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <map>

static const COLORREF Red = RGB(220, 20, 20), Green = RGB(20, 170, 40), Blue = RGB(30, 40, 230);

TEST(ListIcons, EachRowShowsItsProgramFilesIconOrTheDefaultOne)
{
    ExeCopy redExe, greenExe, blueExe;
    ASSERT_TRUE(MakeIconProgram(redExe, "brindelle_icons_red.exe", Red));
    ASSERT_TRUE(MakeIconProgram(greenExe, "brindelle_icons_green.exe", Green));
    ASSERT_TRUE(MakeIconProgram(blueExe, "brindelle_icons_blue.exe", Blue));
    Program red, green, blue;
    ASSERT_TRUE(OpenIconHost(red, redExe, 2));
    ASSERT_TRUE(OpenIconHost(green, greenExe, 1));
    ASSERT_TRUE(OpenIconHost(blue, blueExe, 1));
    // The driver's own file has no icon; the topmost window, the selected item, is not looked at.
    Fixture plain, selected;
    ASSERT_TRUE(OpenFixture(plain, { "Fixture without an icon" }));
    ASSERT_TRUE(OpenFixture(selected, { "Fixture selected" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(WaitForIcons(program));

    std::vector<HWND> reds = IconHostWindows(red);
    ASSERT_EQ(reds.size(), 2u);
    std::map<HWND, COLORREF> colours = { { reds[0], Red }, { reds[1], Red } };
    for (HWND window : IconHostWindows(green))
        colours[window] = Green;
    for (HWND window : IconHostWindows(blue))
        colours[window] = Blue;
    ASSERT_EQ(colours.size(), 4u);
    ExpectRowColours(program, colours, { plain.window });

    // One image for each program, the same for both windows of one, and the default's for the others.
    std::vector<ListItem> items = ListItems(Control(program, ListId));
    std::map<COLORREF, int> images;
    for (const auto& window : colours) {
        int index = IndexOf(items, window.first);
        ASSERT_GE(index, 0);
        EXPECT_NE(items[index].image, 0) << "[" << items[index].text << "] shows the default image";
        auto known = images.emplace(window.second, items[index].image);
        EXPECT_EQ(known.first->second, items[index].image) << "two windows of one program show different images";
    }
    EXPECT_EQ(images.size(), 3u) << "programs that share an image";
    EXPECT_EQ(items[IndexOf(items, plain.window)].image, 0);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// As large as the screen's small icons, whatever the DPI (HighDpi has the same case at 144).
TEST(ListIcons, IconsAreTheScreensSmallIconSize)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    EXPECT_TRUE(IconIsSmallIconSize(program, fixture.window));
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// Refreshes sent one after the other, each once the list has been painted and so its icons are being
// found; the blue program ends halfway, so that the rows move up under icons found for the walks before.
TEST(ListIcons, RefreshesWhileIconsLoadEndWithTheLastWalksIcons)
{
    const int perProgram = 150;
    ExeCopy redExe, blueExe;
    ASSERT_TRUE(MakeIconProgram(redExe, "brindelle_icons_red.exe", Red));
    ASSERT_TRUE(MakeIconProgram(blueExe, "brindelle_icons_blue.exe", Blue));
    Program red, blue;
    ASSERT_TRUE(OpenIconHost(red, redExe, perProgram));
    ASSERT_TRUE(OpenIconHost(blue, blueExe, perProgram));
    Fixture selected;
    ASSERT_TRUE(OpenFixture(selected, { "Fixture selected" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    // A refresh counts once it was sent while the walk before it was still finding icons, as a refresh
    // right after the list's paint is, before the icons' timer first turns; until 20 have, ten before the
    // blue program's end and ten after it, however many that takes on this machine.
    const int wanted = 20, mostRefreshes = 200;
    int whileLoading = 0, refreshes = 0;
    bool blueEnded = false;
    for (; whileLoading < wanted && refreshes < mostRefreshes; refreshes++) {
        if (whileLoading == wanted / 2 && !blueEnded) {
            EndProgram(blue);
            blueEnded = true;
        }
        ASSERT_TRUE(WaitForListPainted(program)) << "refresh " << refreshes;
        whileLoading += IconsShownWalk(program) == 0;
        DWORD_PTR ignored;
        ASSERT_TRUE(SendMessageTimeoutA(program.main, WM_COMMAND, RefreshCommand, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs,
                                        &ignored)) << "refresh " << refreshes;
    }
    std::printf("[ refresh  ] %d of %d refreshes came while icons were being found\n", whileLoading, refreshes);
    EXPECT_EQ(whileLoading, wanted) << "of " << refreshes << " refreshes";
    ASSERT_TRUE(WaitForIcons(program));

    std::vector<ListItem> items = ListItems(Control(program, ListId));
    std::vector<HWND> reds = IconHostWindows(red);
    ASSERT_EQ(reds.size(), static_cast<size_t>(perProgram));
    int redImage = items[IndexOf(items, reds[0])].image;
    EXPECT_NE(redImage, 0);
    for (HWND window : reds)
        EXPECT_EQ(items[IndexOf(items, window)].image, redImage) << "[" << WindowText(window) << "]";
    // The rows on the screen below the selected one: red windows that were blue rows before.
    std::map<HWND, COLORREF> shown;
    for (size_t index = 1; index < items.size() && shown.size() < 8; index++)
        shown[reinterpret_cast<HWND>(static_cast<uintptr_t>(items[index].data))] = Red;
    ExpectRowColours(program, shown, {});
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// A program file read once adds an image that stays for its next windows. Programs that come and go, each
// from a file of its own, would add images without end: past twice as many as the windows listed, and a
// few, the images start again from the default, and each row still shows its own icon.
TEST(ListIcons, ProgramsComingAndGoingKeepTheImagesBounded)
{
    Fixture selected;
    FixtureOptions beside;
    beside.title = "Fixture selected";
    beside.rect = { 830, 20, 1010, 140 };
    ASSERT_TRUE(OpenFixture(selected, beside));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    const COLORREF colours[] = { Red, Green, Blue };
    int mostImages = 0, restarts = 0, last = 0;
    for (int step = 0; step < 30; step++) {
        ExeCopy exe;
        ASSERT_TRUE(MakeIconProgram(exe, ("brindelle_icons_" + std::to_string(step) + ".exe").c_str(), colours[step % 3]));
        Program host;
        ASSERT_TRUE(OpenIconHost(host, exe, 1));
        HWND window = IconHostWindows(host).at(0);
        // Above the host's window, the fixture stays the first item, the selected one; it lies beside
        // the program's window, whose rows it would hide.
        SetWindowPos(selected.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(PressKey(program.main, VK_F5));
        std::string label = WindowText(window);
        ASSERT_TRUE(WaitForRebuiltList(Control(program, ListId), window, &label)) << "step " << step;
        ASSERT_TRUE(WaitForIcons(program)) << "step " << step;
        std::vector<ListItem> items = ListItems(Control(program, ListId));
        int index = IndexOf(items, window);
        ASSERT_GE(index, 1) << "step " << step << ": " << Labels(items);
        int image = items[index].image;
        mostImages = std::max(mostImages, image);
        restarts += image < last;
        last = image;
        ExpectRowColours(program, { { window, colours[step % 3] } }, {});
        EndProgram(host);
    }
    std::printf("[ images   ] at most %d, started again %d times\n", mostImages, restarts);
    EXPECT_GT(restarts, 0);
    EXPECT_LE(mostImages, 2 * 3 + 16 + 1);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// Wine's GetGuiResources is a stub that gives 0; on Windows the counts must stay as they were too.
struct Resources {
    SIZE_T privateBytes;
    DWORD gdiObjects, userObjects;
};

static Resources ResourcesOf(const Program& program)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(program.info.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    // Wine leaves PrivateUsage at 0 for another process; its PagefileUsage is the private memory.
    return { counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage,
             GetGuiResources(program.info.hProcess, GR_GDIOBJECTS), GetGuiResources(program.info.hProcess, GR_USEROBJECTS) };
}

// Each refresh reads the three program files' icons again and copies them into the images: a copy or an
// icon read from a file that is not released shows as memory that grows with the refreshes.
TEST(ListIcons, AThousandRefreshesWithTheirIconsLeaveMemoryAndObjectsFlat)
{
    ExeCopy exes[3];
    Program hosts[3];
    const COLORREF colours[3] = { Red, Green, Blue };
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(MakeIconProgram(exes[i], ("brindelle_icons_" + std::to_string(i) + ".exe").c_str(), colours[i]));
        ASSERT_TRUE(OpenIconHost(hosts[i], exes[i], 2));
    }
    Fixture plain;
    ASSERT_TRUE(OpenFixture(plain, { "Fixture without an icon" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    // The heaps' bytes in use show a leak of a few bytes a refresh, which the private bytes hide (see the
    // resident program's memory case); the probe that counts them is loaded before the first reading.
    uint64_t heap = 0, heapWarm = 0;
    uint32_t blocks = 0;
    ASSERT_TRUE(HeapInUse(program.main, heap, blocks)) << "the probe DLL did not answer";
    Resources warm = {};
    for (int refresh = 1; refresh <= 1000; refresh++) {
        DWORD_PTR ignored;
        ASSERT_TRUE(SendMessageTimeoutA(program.main, WM_COMMAND, RefreshCommand, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs,
                                        &ignored)) << "refresh " << refresh;
        ASSERT_TRUE(WaitForIcons(program)) << "refresh " << refresh;
        if (refresh == 100) {
            warm = ResourcesOf(program);
            ASSERT_TRUE(HeapInUse(program.main, heapWarm, blocks)) << "the probe DLL did not answer";
        }
    }
    Resources after = ResourcesOf(program);
    ASSERT_TRUE(HeapInUse(program.main, heap, blocks)) << "the probe DLL did not answer";
    EXPECT_LE(heap, heapWarm + 1024) << "heap bytes in use after 100 refreshes " << heapWarm << ", after 1000 " << heap;
    std::printf("[ memory   ] heap bytes in use %llu after 100 refreshes, %llu after 1000\n",
                static_cast<unsigned long long>(heapWarm), static_cast<unsigned long long>(heap));
    std::printf("[ memory   ] after 100 refreshes %lu KB private, %lu GDI and %lu USER objects; after 1000 %lu KB, %lu, %lu\n",
                static_cast<unsigned long>(warm.privateBytes / 1024), warm.gdiObjects, warm.userObjects,
                static_cast<unsigned long>(after.privateBytes / 1024), after.gdiObjects, after.userObjects);
    ASSERT_NE(warm.privateBytes, 0u) << "the program's memory cannot be read";
    EXPECT_LE(after.privateBytes, warm.privateBytes + 256 * 1024) << "private bytes grew over 900 refreshes";
    EXPECT_LE(after.gdiObjects, warm.gdiObjects);
    EXPECT_LE(after.userObjects, warm.userObjects);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}
