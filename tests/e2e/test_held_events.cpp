// What reaches the program while its popup menu is open, and characters that reach its list however they
// come: nothing posted or sent takes the menu's target, floods collapse, and every character goes to the
// search.
#include "e2e.h"

#include "../expected_texts.h"

static const std::wstring Heading = Utf16(std::string("Nom de la fen\xEA") + "tre");
static const UINT HelpCommand = 7, EscapeCommand = 4, PopupMenuCommand = 2, BroughtBackCommand = 12;

static void Post(const Program& program, UINT command, int times = 1)
{
    for (int i = 0; i < times; i++)
        PostMessageA(program.main, WM_COMMAND, command, 0);
}

// Two messages sent one after the other return only once the program has taken what was posted before
// them, inside the menu's loop or its own.
static testing::AssertionResult TakenSoFar(const Program& program)
{
    for (int i = 0; i < 2; i++) {
        DWORD_PTR ignored;
        if (!SendMessageTimeoutA(program.main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored))
            return testing::AssertionFailure() << "the program did not answer";
    }
    return testing::AssertionSuccess();
}

// Escape closes the menu without a choice.
static testing::AssertionResult CloseMenu(const Program& program)
{
    SendKey(VK_ESCAPE);
    if (!WaitUntil([&] { return !VisiblePopupMenu(program.info.dwProcessId); }))
        return testing::AssertionFailure() << "the popup menu stayed open after Escape";
    return testing::AssertionSuccess();
}

static bool TextPageShown(const Program& program) { return IsWindowVisible(Control(program, TextPageId)) != FALSE; }

// Two fixtures; the menu is opened for the lower one, the other being on top of the list.
struct MenuScene {
    Fixture target, top;
    Program program;
    HWND menu = nullptr;
};

static testing::AssertionResult OpenMenuForTheLowerFixture(MenuScene& scene)
{
    FixtureOptions target;
    target.title = "Fixture the menu is opened for";
    target.refuseClose = true;
    testing::AssertionResult ok = OpenFixture(scene.target, target);
    if (ok)
        ok = OpenFixture(scene.top, { "Fixture on top" });
    if (ok)
        ok = LaunchReady(scene.program);
    if (ok)
        ok = SelectWindow(scene.program, scene.target.window);
    if (ok)
        ok = OpenPopupMenu(scene.program, scene.menu);
    return ok;
}

// ---- commands posted by another program while the menu is open ----

// A command posted to the program so many times while its menu is open.
struct PostedRow {
    const char* name;
    UINT command;
    int times;
};

static void PrintTo(const PostedRow& row, std::ostream* out) { *out << row.name; }

static const PostedRow PostedRows[] = {
    /* name              command          times */
    { "OneClose",        CloseCommand,    1 },
    { "FortyMinimizes",  MinimizeCommand, 40 },
};

class PostedUnderTheMenu : public testing::TestWithParam<PostedRow> {};

// What was posted acts on the selected window, as it would without the menu; the user's Minimize then
// acts on the window the menu was opened for. The window on top, selected once the posted command has
// rebuilt the list, is never touched.
TEST_P(PostedUnderTheMenu, ActsOnTheSelectionAndTheChoiceOnTheMenusWindow)
{
    const PostedRow& row = GetParam();
    MenuScene scene;
    ASSERT_TRUE(OpenMenuForTheLowerFixture(scene));
    Post(scene.program, row.command, row.times);
    ASSERT_TRUE(TakenSoFar(scene.program));
    ASSERT_TRUE(ChoosePopupItem(scene.program, scene.menu, PopupPosition(MinimizeCommand)));
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(scene.target.window) != FALSE; })) << "the user's Minimize was lost";
    if (row.command == CloseCommand) {
        EXPECT_TRUE(WaitUntil([&] { return scene.target.closeRequests == 1; })) << "the posted close was lost";
    }
    // The list is rebuilt once the choice has been handled: what it did to the window on top is done by then.
    std::string label = scene.target.options.title + " - " + ExpectedTexts[MinimizedWordText];
    ASSERT_TRUE(WaitForRebuiltList(Control(scene.program, ListId), scene.target.window, &label));
    ASSERT_TRUE(FixtureCaughtUp(scene.top));
    EXPECT_FALSE(IsIconic(scene.top.window)) << "the window on top was minimized";
    EXPECT_EQ(scene.top.closeRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, PostedUnderTheMenu, testing::ValuesIn(PostedRows), RowName());

// The refresh item leaves no target behind: a minimize posted afterwards acts on the selection, the window
// on top once the list is rebuilt.
TEST(ChoiceUnderTheMenu, TheRefreshItemLeavesNoTargetForLaterCommands)
{
    MenuScene scene;
    ASSERT_TRUE(OpenMenuForTheLowerFixture(scene));
    ASSERT_TRUE(ChoosePopupItem(scene.program, scene.menu, PopupPosition(RefreshCommand)));
    HWND list = Control(scene.program, ListId);
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<ListItem> items = ListItems(list);
        return !items.empty() && items[0].data == HandleOf(scene.top.window) && ListSelectedIndex(list) == 0;
    })) << Labels(ListItems(list));
    Post(scene.program, MinimizeCommand);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(scene.top.window) != FALSE; })) << "the selected window was not minimized";
    ASSERT_TRUE(FixtureCaughtUp(scene.target));
    EXPECT_FALSE(IsIconic(scene.target.window)) << "the menu's old target was minimized";
}

// ---- floods held under the menu ----

// A flood held under the menu is handed over as one event of each kind, so the program takes the next
// command at once after the menu closes (handing over 20,000 refreshes took seconds), and requests to open
// the menu that arrived while it was open are dropped, so it does not open again. The help command posted
// after the close is taken once all that was held has been handled. Twenty more windows make each
// refresh cost what it does on a desktop in use.
static const PostedRow FloodRows[] = {
    /* name                  command             times */
    { "SecondStarts",        BroughtBackCommand, 20000 },
    { "RequestsForTheMenu",  PopupMenuCommand,   20 },
};

class FloodUnderTheMenu : public testing::TestWithParam<PostedRow> {};

TEST_P(FloodUnderTheMenu, IsOverAtOnceWhenTheMenuCloses)
{
    const PostedRow& row = GetParam();
    Fixture more[20];
    for (Fixture& fixture : more)
        ASSERT_TRUE(OpenFixture(fixture, { "Fixture beside" }));
    MenuScene scene;
    ASSERT_TRUE(OpenMenuForTheLowerFixture(scene));
    Post(scene.program, row.command, row.times);
    ASSERT_TRUE(TakenSoFar(scene.program));
    ASSERT_TRUE(CloseMenu(scene.program));
    Post(scene.program, HelpCommand);
    EXPECT_TRUE(WaitUntil([&] { return TextPageShown(scene.program); }, 5000))
        << "the program was still handing over the flood 5 s after the menu closed";
    EXPECT_FALSE(VisiblePopupMenu(scene.program.info.dwProcessId)) << "the menu opened again";
}

INSTANTIATE_TEST_SUITE_P(Commands, FloodUnderTheMenu, testing::ValuesIn(FloodRows), RowName());

// Held events are handed over in the order they came: the help page, then Escape back to the list. The
// other way round, Escape would end the program on the list page.
TEST(HeldInOrder, TheHelpPageThenEscapeLeaveTheListShown)
{
    MenuScene scene;
    ASSERT_TRUE(OpenMenuForTheLowerFixture(scene));
    Post(scene.program, HelpCommand);
    Post(scene.program, EscapeCommand);
    ASSERT_TRUE(TakenSoFar(scene.program));
    ASSERT_TRUE(CloseMenu(scene.program));
    HWND list = Control(scene.program, ListId);
    EXPECT_TRUE(WaitUntil([&] { return PageText(scene.program).compare(0, 10, "Brindelle ") == 0 && IsWindowVisible(list); }))
        << "help page, then the list: " << PageText(scene.program).substr(0, 20);
    EXPECT_TRUE(IsRunning(scene.program));
    EXPECT_FALSE(TextPageShown(scene.program));
}

// ---- characters that reach the list, sent or posted ----

struct CharacterRow {
    const char* name;
    UINT message;
    bool sent;
    WPARAM character;
    std::wstring query;   // what the heading shows after it
};

static void PrintTo(const CharacterRow& row, std::ostream* out) { *out << row.name; }

static const CharacterRow CharacterRows[] = {
    /* name              message       sent   character  query */
    { "CharSent",        WM_CHAR,      true,  L'z',      L"z" },
    { "CharPosted",      WM_CHAR,      false, L'z',      L"z" },
    { "ImeCharSent",     WM_IME_CHAR,  true,  L'\u65E5', L"\u65E5" },
    { "ImeCharPosted",   WM_IME_CHAR,  false, L'\u65E5', L"\u65E5" },
    { "UnicharSent",     WM_UNICHAR,   true,  0x1F600,   L"\U0001F600" },
    { "UnicharPosted",   WM_UNICHAR,   false, 0x1F600,   L"\U0001F600" },
};

class ListCharacters : public testing::TestWithParam<CharacterRow> {};

// An input method hands composed text to the list this way; the list-view's own type-ahead never sees it.
TEST_P(ListCharacters, GoToTheSearch)
{
    const CharacterRow& row = GetParam();
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    if (row.sent) {
        DWORD_PTR ignored;
        ASSERT_TRUE(SendMessageTimeoutW(list, row.message, row.character, 1, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored));
    } else {
        ASSERT_TRUE(PostMessageW(list, row.message, row.character, 1));
    }
    std::wstring heading = Heading + L" : " + row.query;
    EXPECT_TRUE(WaitUntil([&] { return ListHeadingUtf16(list) == heading; }))
        << Printable(ListHeadingUtf16(list)) << " where " << Printable(heading) << " was expected";
    EXPECT_TRUE(WaitUntil([&] { return ListItems(list).empty(); })) << "the list still shows " << Labels(ListItems(list));
}

INSTANTIATE_TEST_SUITE_P(Messages, ListCharacters, testing::ValuesIn(CharacterRows), RowName());

// An input method's character is taken by the list's own procedure, as it comes: handed on, the list-view
// would turn it into a WM_CHAR posted for later, which reaches the search all the same.
TEST(ListCharacters, AnInputMethodsCharacterIsTakenAsItComes)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    MessageWatch watch;
    ASSERT_TRUE(WatchMessages(watch, program.main));
    std::wstring query;
    for (bool sent : { true, false }) {
        SCOPED_TRACE(sent ? "sent" : "posted");
        query += L'\u65E5';
        if (sent) {
            DWORD_PTR ignored;
            ASSERT_TRUE(SendMessageTimeoutW(list, WM_IME_CHAR, L'\u65E5', 1, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored));
        } else {
            ASSERT_TRUE(PostMessageW(list, WM_IME_CHAR, L'\u65E5', 1));
        }
        EXPECT_TRUE(WaitUntil([&] { return ListHeadingUtf16(list) == Heading + L" : " + query; }))
            << Printable(ListHeadingUtf16(list));
        uint32_t characters = 0;
        ASSERT_TRUE(CharactersTaken(program.main, characters)) << "the probe DLL did not answer";
        EXPECT_EQ(0u, characters) << "the character came back as a WM_CHAR";
    }
}

// A program that asks whether the list takes code points is told it does.
TEST(ListCharacters, TheListSaysItTakesCodePoints)
{
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(Control(program, ListId), WM_UNICHAR, UNICODE_NOCHAR, 0, SMTO_ABORTIFHUNG,
                                    DefaultTimeoutMs, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
}
