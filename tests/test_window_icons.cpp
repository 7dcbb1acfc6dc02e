// Each listed window's icon: its sources in order with their timeouts, the images windows share, icons
// asked for only once the list is filled, older walks dropped, and nothing leaked or taken from others.
#include "tests/desktop_test.h"

#include <algorithm>

#include "app/handlers.h"
#include "records/app_state.h"
#include "winlist/window_icons.h"
#include "winlist/window_list.h"

namespace {

const IconHandle FileIcon = 0xF11E;   // the identity of the icon that app.exe holds
const std::u16string AppPath = u"C:\\Programs\\app.exe";

// Opens the main window before each test body, so the refresh under test runs against an open list
// with an empty desktop behind it.
class WindowIconTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        OpenMainWindow();
    }
    // Refreshes, and finds the walk's icons as the worker does.
    void RefreshAndFindIcons()
    {
        RefreshWindowList();
        RunLastIconJob();
    }
    // One entry for each list item, in list order, so comparing the whole vector checks how many
    // windows are listed as well as their icons. A 0 stands for the default image.
    std::vector<IconHandle> ShownIcons()
    {
        std::vector<IconHandle> shown;
        for (size_t item = 0; item < Desktop.items.size(); item++)
            shown.push_back(ShownIcon(static_cast<int>(item)));
        return shown;
    }
    // Counts the recorded requests that begin with the prefix. The record grows from walk to walk
    // unless a test clears it, so expected counts are either totals or taken after a clear.
    size_t Requests(const std::string& prefix)
    {
        return std::count_if(Desktop.iconRequests.begin(), Desktop.iconRequests.end(),
                             [&](const std::string& request) { return request.compare(0, prefix.size(), prefix) == 0; });
    }
    // Checks ownership both ways. Icons got by message or from a window class belong to the other
    // program and must be left alone, while those the program obtained for itself must all have
    // been released by now.
    void ExpectNothingLeakedOrTaken()
    {
        EXPECT_TRUE(Desktop.ownIcons.empty()) << Desktop.ownIcons.size() << " icons of the program's own never released";
        EXPECT_TRUE(Desktop.foreignReleases.empty()) << "an icon of another program was released";
    }
};

// ---- the sources, in order ----

struct SourceCase {
    const char* name;
    // Each is 0 when the window has no such icon, which sends the search on to the next source.
    IconHandle small2, small, big;        // what WM_GETICON answers
    int answerMs;                         // how long it takes to
    IconHandle classSmall, classBig;
    bool pathReadable, fileHasIcon;
    IconHandle shown;                     // the icon the window's item shows; 0 the default
    // Holds short names such as "path"; the test turns them into the full request texts with
    // handle, process and timeout.
    std::vector<std::string> asked;       // of the window, in order
};

// Makes a failing case print its name, where the test library would otherwise dump the bytes of
// the struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class IconSourceTest : public WindowIconTest, public ::testing::WithParamInterface<SourceCase> {};

const int Slow = IconAnswerTimeoutMs + 1;
// However the timeout is set, a window that answers after this long is too slow: a list of windows that
// each took it would wait on them for seconds.
const int TooSlowMs = 100;
const std::vector<std::string> Messages = { "small2", "small", "big" };
const std::vector<std::string> MessagesAndClass = { "small2", "small", "big", "class small", "class big" };
// The program file's path is the walk's, read before the icons are asked for (test_window_programs.cpp).
const std::vector<std::string> All = { "small2", "small", "big", "class small", "class big", "file" };

const SourceCase SourceCases[] = {
    /* name                            small2 small  big    answer  class small/big  path   icon   shown     asked */
    { "WindowSmall2First",             0xA2,  0xA0,  0xA1,  0,      0xC0,  0xC1,     true,  true,  0xA2,     { "small2" } },
    { "WindowSmallNext",               0,     0xA0,  0xA1,  0,      0xC0,  0xC1,     true,  true,  0xA0,     { "small2", "small" } },
    { "WindowBigScaledNext",           0,     0,     0xA1,  0,      0xC0,  0xC1,     true,  true,  0xA1,     Messages },
    { "ClassSmallNext",                0,     0,     0,     0,      0xC0,  0xC1,     true,  true,  0xC0,     { "small2", "small", "big", "class small" } },
    { "ClassBigNext",                  0,     0,     0,     0,      0,     0xC1,     true,  true,  0xC1,     MessagesAndClass },
    { "ProgramFileNext",               0,     0,     0,     0,      0,     0,        true,  true,  FileIcon, All },
    { "DefaultWhenTheFileHasNone",     0,     0,     0,     0,      0,     0,        true,  false, 0,        All },
    { "DefaultWhenNoPathCanBeRead",    0,     0,     0,     0,      0,     0,        false, true,  0,        MessagesAndClass },
    { "AnswerWithinTheTimeoutCounts",  0,     0xA0,  0,     IconAnswerTimeoutMs, 0xC0, 0, true, true, 0xA0,   { "small2", "small" } },
    { "TooSlowGetsTheClassIcon",       0xA2,  0xA0,  0xA1,  Slow,   0xC0,  0xC1,     true,  true,  0xC0,     { "small2", "class small" } },
    { "AfterOneHundredMsIsTooSlow",    0xA2,  0xA0,  0xA1,  TooSlowMs, 0xC0, 0xC1,   true,  true,  0xC0,     { "small2", "class small" } },
    { "TooSlowWithoutClassGetsTheFile", 0xA2, 0xA0,  0xA1,  100000, 0,     0,        true,  true,  FileIcon, { "small2", "class small", "class big", "file" } },
};

TEST_P(IconSourceTest, StopsAtTheFirstSourceThatGivesAnIcon)
{
    const SourceCase& c = GetParam();
    FakeWindow& window = AddWindow("Window");
    window.messageIcons[IconSmall2] = c.small2;
    window.messageIcons[IconSmall] = c.small;
    window.messageIcons[IconBig] = c.big;
    window.answerMs = c.answerMs;
    window.classIcons[0] = c.classSmall;
    window.classIcons[1] = c.classBig;
    if (c.pathReadable)
        Desktop.processPaths[window.process] = AppPath;
    if (c.fileHasIcon)
        Desktop.fileIcons[AppPath] = FileIcon;
    std::string handle = std::to_string(window.handle), timeout = std::to_string(IconAnswerTimeoutMs);
    std::vector<std::string> asked;
    for (const std::string& what : c.asked)
        asked.push_back(what == "file"                   ? "file C:\\Programs\\app.exe"
                        : what.compare(0, 5, "class") == 0 ? "class " + handle + what.substr(5)
                                                         : "message " + handle + " " + what + " " + timeout);

    RefreshAndFindIcons();
    EXPECT_EQ(asked, Desktop.iconRequests);
    EXPECT_EQ(std::vector<IconHandle>{ c.shown }, ShownIcons());
    ExpectNothingLeakedOrTaken();
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Sources, IconSourceTest, ::testing::ValuesIn(SourceCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// A thread that does not answer costs the walk one timeout: its other windows are not asked again.
TEST_F(WindowIconTest, AHungThreadKeepsTheWalkWaitingOneTimeoutAtMost)
{
    for (int i = 0; i < 3; i++) {
        FakeWindow& hung = AddWindow("Hung " + std::to_string(i));
        hung.thread = 77;
        hung.answerMs = 100000;
        hung.messageIcons[IconSmall2] = 0xA2;
        hung.classIcons[0] = 0xC0;
    }
    AddWindow("Answers").messageIcons[IconSmall2] = 0xB2;
    for (int walk = 1; walk <= 2; walk++) {
        Desktop.iconRequests.clear();
        Desktop.iconWaitMs = 0;
        RefreshAndFindIcons();
        EXPECT_EQ(IconAnswerTimeoutMs, Desktop.iconWaitMs) << "walk " << walk;
        EXPECT_LT(Desktop.iconWaitMs, TooSlowMs) << "walk " << walk;
        EXPECT_EQ(2u, Requests("message ")) << "walk " << walk << ": the first hung window and the one that answers";
        EXPECT_EQ((std::vector<IconHandle>{ 0xC0, 0xC0, 0xC0, 0xB2 }), ShownIcons()) << "walk " << walk;
    }
}

// Every question to another program's window may be given up once the system takes its thread as hung,
// so that a program that hangs costs no wait at all, not even the timeout.
TEST_F(WindowIconTest, EveryQuestionMayBeGivenUpWhenItsProgramHangs)
{
    FakeWindow& hung = AddWindow("Hung");
    hung.hung = true;
    hung.messageIcons[IconSmall2] = 0xA2;
    hung.classIcons[0] = 0xC0;
    AddWindow("Answers late").answerMs = 10;
    AddWindow("Answers").messageIcons[IconBig] = 0xB1;
    RefreshAndFindIcons();
    ASSERT_EQ(7u, Desktop.sendFlags.size()) << "one question to the hung window, three to each of the others";
    for (size_t i = 0; i < Desktop.sendFlags.size(); i++)
        EXPECT_TRUE(Desktop.sendFlags[i] & SendAbortIfHung) << "question " << i << ": " << Desktop.iconRequests[i];
    EXPECT_EQ(3 * 10, Desktop.iconWaitMs) << "the hung window was waited for";
    EXPECT_EQ((std::vector<IconHandle>{ 0xC0, 0, 0xB1 }), ShownIcons());
}

// ---- when icons are asked for, and where they go ----

// Asked for once the list is filled, and the last walk's search stopped before the windows are walked
// again, so that the two do not share the window manager.
TEST_F(WindowIconTest, IconsAreAskedForOnlyOnceTheListIsFilled)
{
    for (const char* title : { "One", "Two", "Three" })
        AddWindow(title).messageIcons[IconSmall2] = 0xA2;
    AddWindow("Hidden", 0);
    // Still -1 until the first title is read, so the value kept is the number of stops made before
    // the walk reached any window, not the number at its end.
    int stoppedBeforeTheWalk = -1;
    Desktop.onTitleRead = [&](WindowHandle) {
        if (stoppedBeforeTheWalk < 0)
            stoppedBeforeTheWalk = Desktop.iconJobsStopped;
    };
    RefreshWindowList();
    EXPECT_EQ(1, stoppedBeforeTheWalk);
    // The message is built only when the check fails, so front() is not called on an empty record.
    EXPECT_TRUE(Desktop.iconRequests.empty()) << "asked during the refresh: " << Desktop.iconRequests.front();
    ASSERT_EQ(1u, Desktop.iconJobs.size());
    const FakeIconJob& job = Desktop.iconJobs[0];
    // The number of items present when the job was handed over. Fewer than 3 would mean that it
    // was started while the list was still being filled.
    EXPECT_EQ(3u, job.itemsWhenAsked);
    EXPECT_EQ((std::vector<WindowHandle>{ 0x100, 0x101, 0x102 }), job.windows) << "the listed windows, topmost first";
    EXPECT_EQ((std::vector<IconHandle>{ 0, 0, 0 }), ShownIcons()) << "the default until the icons are found";
}

TEST_F(WindowIconTest, WindowsOfOneProgramShareOneImageAndItsFileIsReadOnceAWalk)
{
    const std::u16string OtherPath = u"C:\\Programs\\other.exe";
    for (const char* title : { "App one", "App two", "App three" })
        AddWindow(title).process = 7;
    AddWindow("Other").process = 8;
    Desktop.processPaths = { { 7, AppPath }, { 8, OtherPath } };
    Desktop.fileIcons = { { AppPath, FileIcon }, { OtherPath, 0xF22E } };
    for (int walk = 1; walk <= 2; walk++) {
        RefreshAndFindIcons();
        EXPECT_EQ((std::vector<IconHandle>{ FileIcon, FileIcon, FileIcon, 0xF22E }), ShownIcons()) << "walk " << walk;
        EXPECT_EQ(2, std::count_if(Desktop.processRequests.begin(), Desktop.processRequests.end(),
                                   [](const std::string& request) { return request.compare(0, 5, "path ") == 0; }))
            << "walk " << walk << ": each process's path read once while it has listed windows";
        EXPECT_EQ(2u * walk, Requests("file ")) << "walk " << walk << ": each file's icon read once a walk";
        EXPECT_EQ(3u, Desktop.images.size()) << "walk " << walk << ": the default and one image a program";
        EXPECT_EQ(Desktop.items[0].image, Desktop.items[2].image);
    }
    ExpectNothingLeakedOrTaken();
}

// Sharing goes by the icon itself, also when it comes from a class and no file is involved: the
// default, 0xC0 and 0xA0 make three images for three windows.
TEST_F(WindowIconTest, WindowsThatShowOneIconShareOneImage)
{
    for (const char* title : { "First", "Second" })
        AddWindow(title).classIcons[0] = 0xC0;
    AddWindow("Own").messageIcons[IconSmall] = 0xA0;
    RefreshAndFindIcons();
    EXPECT_EQ((std::vector<IconHandle>{ 0xC0, 0xC0, 0xA0 }), ShownIcons());
    EXPECT_EQ(3u, Desktop.images.size());
    ExpectNothingLeakedOrTaken();
}

// The two windows changed places between the walks: the older walk's icons, given by position, would land
// on the wrong windows.
TEST_F(WindowIconTest, AnOlderWalksIconsAreDroppedAndReleased)
{
    AddWindow("Was first").classIcons[0] = 0xC0;
    AddWindow("Was second").classIcons[0] = 0xC1;
    RefreshWindowList();
    std::swap(Desktop.windows[0], Desktop.windows[1]);
    RefreshWindowList();
    ASSERT_EQ(2u, Desktop.iconJobs.size());
    // The first job finishes after the second refresh has replaced its walk. Both items must keep
    // the default, and the single image left is that default.
    RunIconJob(Desktop.iconJobs[0]);
    EXPECT_EQ((std::vector<IconHandle>{ 0, 0 }), ShownIcons());
    EXPECT_EQ(1u, Desktop.images.size()) << "an icon of the older walk was added";
    ExpectNothingLeakedOrTaken();
    RunIconJob(Desktop.iconJobs[1]);
    EXPECT_EQ((std::vector<IconHandle>{ 0xC1, 0xC0 }), ShownIcons());
}

TEST_F(WindowIconTest, ARefreshShowsTheLastWalksIconsUntilTheyAreFoundAgain)
{
    AddWindow("First").classIcons[0] = 0xC0;
    AddWindow("Second").classIcons[0] = 0xC1;
    RefreshAndFindIcons();
    std::swap(Desktop.windows[0], Desktop.windows[1]);
    // Added at the bottom, so it is the third item and has no icon from the earlier walk to show.
    AddWindow("New").classIcons[0] = 0xC2;
    RefreshWindowList();
    // Icons are carried over by window, not by position: after the swap the first item is "Second"
    // with 0xC1.
    EXPECT_EQ((std::vector<IconHandle>{ 0xC1, 0xC0, 0 }), ShownIcons()) << "before the icons are found again";
    RunLastIconJob();
    EXPECT_EQ((std::vector<IconHandle>{ 0xC1, 0xC0, 0xC2 }), ShownIcons());
}

// Icons that arrive while a query narrows the list reach the windows it shows, and the others keep theirs
// for when they show again.
TEST_F(WindowIconTest, IconsFollowTheirWindowsThroughAQuery)
{
    AddWindow("Mail").classIcons[0] = 0xC0;
    AddWindow("Editor").classIcons[0] = 0xC1;
    AddWindow("Mail archive").classIcons[0] = 0xC2;
    RefreshWindowList();
    HandleEvent(EventCharacter, 'm');
    ASSERT_EQ((std::vector<std::string>{ "Mail", "Mail archive" }), ListTexts());
    // The job covers all three windows of the walk while the list shows two. Item 1 is now "Mail
    // archive" but window 1 of the walk is "Editor", so placing icons by position would put 0xC1
    // where 0xC2 belongs.
    RunLastIconJob();
    EXPECT_EQ((std::vector<IconHandle>{ 0xC0, 0xC2 }), ShownIcons());
    // The backspace empties the query. "Editor" returns with 0xC1, which was found while it was
    // out of the list.
    HandleEvent(EventCharacter, '\b');
    EXPECT_EQ((std::vector<IconHandle>{ 0xC0, 0xC1, 0xC2 }), ShownIcons());
}

// ---- what an image stands for ----

// A program ended, its file replaced by one with another icon, and started again: the image follows the
// file, its path with its last-write time and size, so that a file left as it was keeps its one image.
struct ReplacedFileCase {
    const char* name;
    FileStamp stamp;        // the file's after the second start; {100, 5000} before
    IconHandle identity;    // the icon it then holds
    IconHandle shown;
    size_t images;          // the default's and the files'
};
void PrintTo(const ReplacedFileCase& c, std::ostream* os) { *os << c.name; }

class ReplacedFileTest : public WindowIconTest, public ::testing::WithParamInterface<ReplacedFileCase> {};

const ReplacedFileCase ReplacedFileCases[] = {
    /* name              stamp          identity  shown     images */
    { "NewerFile",       { 200, 5000 }, 0xF22E,   0xF22E,   3 },
    { "FileOfOtherSize", { 100, 6000 }, 0xF22E,   0xF22E,   3 },
    { "FileLeftAsItWas", { 100, 5000 }, FileIcon, FileIcon, 2 },
};

TEST_P(ReplacedFileTest, TheImageFollowsTheFile)
{
    const ReplacedFileCase& c = GetParam();
    AddWindow("App").process = 7;
    Desktop.processPaths[7] = AppPath;
    Desktop.fileIcons[AppPath] = FileIcon;
    Desktop.fileStamps[AppPath] = { 100, 5000 };
    RefreshAndFindIcons();
    ASSERT_EQ(std::vector<IconHandle>{ FileIcon }, ShownIcons());
    DestroyWindow(Desktop.windows[0].handle);
    AddWindow("App started again").process = 9;
    Desktop.processPaths = { { 9, AppPath } };
    Desktop.fileIcons[AppPath] = c.identity;
    Desktop.fileStamps[AppPath] = c.stamp;
    RefreshAndFindIcons();
    EXPECT_EQ(std::vector<IconHandle>{ c.shown }, ShownIcons());
    EXPECT_EQ(c.images, Desktop.images.size());
    ExpectNothingLeakedOrTaken();
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacedFileTest, ::testing::ValuesIn(ReplacedFileCases),
                         [](const ::testing::TestParamInfo<ReplacedFileCase>& info) { return std::string(info.param.name); });

// Replaced while its icon was being read: the key that goes with the icon read is the old file's, so
// that the next walk, which finds the new file's, shows its icon.
TEST_F(WindowIconTest, AFileReplacedJustAfterItsIconWasReadShowsTheNewIconAtTheNextWalk)
{
    AddWindow("App").process = 7;
    Desktop.processPaths[7] = AppPath;
    Desktop.fileIcons[AppPath] = FileIcon;
    Desktop.fileStamps[AppPath] = { 100, 5000 };
    Desktop.afterFileIconRead = [](const std::u16string& path) {
        Desktop.fileIcons[path] = 0xF22E;
        Desktop.fileStamps[path] = { 200, 5000 };
        Desktop.afterFileIconRead = nullptr;
    };
    RefreshAndFindIcons();
    EXPECT_EQ(std::vector<IconHandle>{ FileIcon }, ShownIcons());
    RefreshAndFindIcons();
    EXPECT_EQ(std::vector<IconHandle>{ 0xF22E }, ShownIcons());
    ExpectNothingLeakedOrTaken();
}

// Another program destroyed its icon and made another, which the window manager gave the same handle: the
// rows show the icon the handle names now. Each walk copies a handle's icon once, in its image's place.
TEST_F(WindowIconTest, AHandleReusedForAnotherIconShowsTheNewIcon)
{
    for (const char* title : { "First", "Second", "Third" })
        AddWindow(title).classIcons[0] = 0xC0;
    Desktop.foreignIcons[0xC0] = 0xA1;
    RefreshAndFindIcons();
    ASSERT_EQ((std::vector<IconHandle>{ 0xA1, 0xA1, 0xA1 }), ShownIcons());
    Desktop.foreignIcons[0xC0] = 0xA2;
    RefreshAndFindIcons();
    EXPECT_EQ((std::vector<IconHandle>{ 0xA2, 0xA2, 0xA2 }), ShownIcons());
    EXPECT_EQ(2u, Desktop.images.size()) << "the default and the handle's image";
    EXPECT_EQ(2, Desktop.imageCopies) << "one copy a walk";
    RefreshAndFindIcons();
    EXPECT_EQ(3, Desktop.imageCopies) << "one copy a walk";
    ExpectNothingLeakedOrTaken();
}

// A desktop whose icons change at every walk would add images without end.
TEST_F(WindowIconTest, ImagesStayBoundedWhileIconsKeepChanging)
{
    for (const char* title : { "One", "Two", "Three" })
        AddWindow(title);
    size_t most = 0;
    for (IconHandle walk = 1; walk <= 100; walk++) {
        // Walk 1 gives 0x10 to 0x12, walk 2 gives 0x20 to 0x22: no icon ever comes back, so 100
        // walks bring 300 different ones.
        for (size_t w = 0; w < 3; w++)
            Desktop.windows[w].classIcons[0] = walk * 0x10 + w;
        RefreshAndFindIcons();
        EXPECT_EQ((std::vector<IconHandle>{ walk * 0x10, walk * 0x10 + 1, walk * 0x10 + 2 }), ShownIcons()) << walk;
        // Measured after every walk, since images dropped later would hide a peak from a check
        // made once at the end.
        most = std::max(most, Desktop.images.size());
    }
    // The limit works out at 1 + 6 + 16 + 3 = 26 images, far below the 301 that keeping every icon
    // would give.
    EXPECT_LE(most, 1u + 2 * 3 + 16 + 3) << "the default, and at most twice the windows and a few, and one walk's";
    ExpectNothingLeakedOrTaken();
}

}  // namespace
