// The harness's own tools, checked where later cases rely on them: fixtures listed byte for byte,
// hanging and refusing fixtures, and the watch on created windows.
#include "e2e.h"

// The fixtures are opened before the program starts, so the list read once LaunchReady succeeds is
// expected to hold all three. Each is looked up by its window handle, so a garbled title shows up
// as a text mismatch, not as a missing item.
TEST(Harness, FixtureTitlesReachTheListByteForByteWithTheirHandles)
{
    const std::string titles[] = {
        "Plain fixture",
        "Octets \xE9\xE8\xEA\xE0\xE7 \x80\x85\x99 \xA0\xBF\xFF",
        "Tab\tinside; semicolons; \"quotes\"",
    };
    // Each Fixture is allocated on its own, so its address stays the same when the vector grows.
    std::vector<std::unique_ptr<Fixture>> fixtures;
    for (const auto& title : titles) {
        fixtures.push_back(std::make_unique<Fixture>());
        ASSERT_TRUE(OpenFixture(*fixtures.back(), { title }));
        EXPECT_EQ(WindowText(fixtures.back()->window), title) << "the fixture's own title";
    }
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    std::vector<ListItem> items = ListItems(Control(program, ListId));
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture->options.title);
        int at = IndexOf(items, fixture->window);
        EXPECT_GE(at, 0) << "the fixture is not listed among " << items.size() << " items";
        // EXPECT_GE lets the test go on after a failure; without this check a fixture that is not
        // listed would index items[-1].
        if (at >= 0) {
            EXPECT_EQ(items[at].text, fixture->options.title);
        }
    }
}

TEST(Harness, HungFixtureAnswersOnlyOnceReleased)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture that hangs" }));
    ASSERT_TRUE(HangFixture(fixture));
    DWORD_PTR result;
    // Here the time-out is the expected result, so the full 300 ms pass on every good run. The
    // call after the release can afford the longer DefaultTimeoutMs, since it returns as soon as
    // the fixture answers.
    EXPECT_FALSE(SendMessageTimeoutA(fixture.window, WM_NULL, 0, 0, SMTO_NORMAL, 300, &result))
        << "a hung fixture answered a sent message";
    ReleaseFixture(fixture);
    EXPECT_TRUE(SendMessageTimeoutA(fixture.window, WM_NULL, 0, 0, SMTO_NORMAL, DefaultTimeoutMs, &result))
        << "the released fixture did not answer";
}

struct CloseRequest {
    const char* name;
    bool refuse;
};

static const CloseRequest CloseRequests[] = {
    { "Closing",   false },
    { "Refusing",  true },
};

// googletest prints a failing row through this, by name instead of as raw bytes.
static void PrintTo(const CloseRequest& row, std::ostream* out) { *out << row.name; }

// The plain TESTs named Harness do not use this class: its cases are registered under
// Fixtures/Harness, a suite of their own.
class Harness : public testing::TestWithParam<CloseRequest> {};

TEST_P(Harness, FixtureClosesOnRequestUnlessItRefuses)
{
    bool refuse = GetParam().refuse;
    Fixture fixture;
    FixtureOptions options;
    options.title = refuse ? "Fixture that stays" : "Fixture that closes";
    options.refuseClose = refuse;
    ASSERT_TRUE(OpenFixture(fixture, options));
    AskFixtureToClose(fixture);
    // Waiting for the count proves that the request arrived; otherwise a refusing fixture would
    // pass merely because it had not yet been asked.
    EXPECT_TRUE(WaitUntil([&] { return fixture.closeRequests > 0; }));
    if (refuse) {
        // The request is answered; a sent message coming after it is answered too.
        DWORD_PTR result;
        EXPECT_TRUE(SendMessageTimeoutA(fixture.window, WM_NULL, 0, 0, SMTO_NORMAL, DefaultTimeoutMs, &result));
        EXPECT_TRUE(IsWindow(fixture.window));
        EXPECT_FALSE(FixtureGone(fixture));
    } else {
        EXPECT_TRUE(WaitUntil([&] { return FixtureGone(fixture); }));
        EXPECT_FALSE(IsWindow(fixture.window));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Harness, testing::ValuesIn(CloseRequests), RowName());

TEST(Harness, CreateWatchSeesTheProgramCreateItsWindow)
{
    Program program;
    LaunchOptions options;
    // Started suspended, the program cannot create a window before the watch is in place. The
    // order matters: launch, watch, resume, and only then wait for readiness.
    options.suspended = true;
    ASSERT_TRUE(Launch(program, options));
    CreateWatch watch;
    ASSERT_TRUE(WatchCreatedWindows(watch, program.info.dwProcessId));
    ResumeThread(program.info.hThread);
    ASSERT_TRUE(WaitUntilReady(program));
    EXPECT_TRUE(WaitUntil([&] { return CreatedOfClass(watch, MainWindowClass) == 1; }))
        << "main windows seen created: " << CreatedOfClass(watch, MainWindowClass) << " among "
        << watch.created.size() << " windows";
    EXPECT_EQ(CreatedOfClass(watch, "Button"), 3u);
}
