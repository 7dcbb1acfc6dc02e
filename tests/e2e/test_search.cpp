// Finding a window by typing: what is typed on the list narrows it to the windows whose label holds
// every word, the heading shows it, and the keys, buttons and pages treat it as a user expects.
#include "e2e.h"

#include "../expected_texts.h"

// The fixture windows that the queries are made for; each case opens them all, and a row may open one
// more on top of them (Extra).
enum SearchFixture {
    InboxMail, ReportWord, FrenchInbox, Moscow, EmojiChat, SearchFixtureCount, Extra = SearchFixtureCount
};

static const wchar_t* const SearchTitles[SearchFixtureCount] = {
    L"Inbox - Mail",
    L"report.docx - Word",
    L"Bo\u00EEte de r\u00E9ception",
    L"\u041C\u043E\u0441\u043A\u0432\u0430 \u2014 \u043F\u043E\u0433\u043E\u0434\u0430",
    L"Chat \U0001F600 room",
};

static const std::wstring Heading = Utf16(std::string("Nom de la fen\xEA") + "tre");

struct SearchDesktop {
    Fixture fixtures[SearchFixtureCount + 1];
    Program program;
    HWND list = nullptr;
};

// The fixtures (and the extra one, when titled), the program started, the list read.
static testing::AssertionResult OpenSearchDesktop(SearchDesktop& desktop, const wchar_t* extraTitle = nullptr)
{
    for (int f = 0; f <= SearchFixtureCount; f++) {
        const wchar_t* title = f < SearchFixtureCount ? SearchTitles[f] : extraTitle;
        if (!title)
            continue;
        FixtureOptions options;
        options.unicodeTitle = title;
        testing::AssertionResult opened = OpenFixture(desktop.fixtures[f], options);
        if (!opened)
            return opened;
    }
    testing::AssertionResult ready = LaunchReady(desktop.program);
    desktop.list = Control(desktop.program, ListId);
    return ready;
}

// The fixtures the list shows, in list order, as their indexes.
static std::vector<int> FixturesShown(const SearchDesktop& desktop)
{
    std::vector<int> shown;
    for (const ListItem& item : ListItems(desktop.list))
        for (int f = 0; f <= SearchFixtureCount; f++)
            if (desktop.fixtures[f].window && item.data == HandleOf(desktop.fixtures[f].window))
                shown.push_back(f);
    return shown;
}

// Waits until the heading reads so and the list shows these fixtures only, item 0 selected.
static testing::AssertionResult WaitForSearch(const SearchDesktop& desktop, const std::wstring& heading,
                                              std::vector<int> fixtures)
{
    std::vector<int> shown;
    std::wstring read;
    size_t items = 0;
    bool found = WaitUntil([&] {
        read = ListHeadingUtf16(desktop.list);
        shown = FixturesShown(desktop);
        items = ListItems(desktop.list).size();
        return read == heading && shown == fixtures && items == fixtures.size() &&
               ListSelectedIndex(desktop.list) == (fixtures.empty() ? -1 : 0);
    });
    if (found)
        return testing::AssertionSuccess();
    std::string which;
    for (int f : shown)
        which += " " + std::to_string(f);
    return testing::AssertionFailure() << "heading " << Printable(read) << ", expected " << Printable(heading)
                                       << "; fixtures shown:" << which << " among " << items << " items; "
                                       << Labels(ListItems(desktop.list)) << "selected " << ListSelectedIndex(desktop.list);
}

static std::vector<int> AllFixtures() { return { EmojiChat, Moscow, FrenchInbox, ReportWord, InboxMail }; }

// Types the query on the list and waits until it shows these fixtures only, the query in the heading.
static testing::AssertionResult TypeQuery(const SearchDesktop& desktop, const std::wstring& query, std::vector<int> found)
{
    testing::AssertionResult typed = TypeText(desktop.program.main, query);
    return typed ? WaitForSearch(desktop, Heading + L" : " + query, std::move(found)) : typed;
}

// ---- queries ----

struct QueryRow {
    const char* name;
    std::wstring typed;
    std::vector<int> found;   // topmost first: the fixtures are opened in enum order, the last on top
    const wchar_t* extraTitle = nullptr;   // the title of the Extra fixture, if the row opens one
};

static void PrintTo(const QueryRow& row, std::ostream* out) { *out << row.name; }

static const QueryRow QueryRows[] = {
    /* name                    typed                                  found */
    { "OneWord",               L"mail",                               { InboxMail } },
    { "CapitalsAndAccents",    L"BOITE",                              { FrenchInbox } },
    { "WordsInAnyOrder",       L"mail inbox",                         { InboxMail } },
    { "PartOfAWord",           L"docx",                               { ReportWord } },
    { "Cyrillic",              L"\u043C\u043E\u0441\u043A\u0432\u0430", { Moscow } },
    { "EmojiAsAPair",          L"\U0001F600",                         { EmojiChat } },
    { "ALetterInSeveral",      L"x",                                  { ReportWord, InboxMail } },
    // Spaces of other scripts separate words; characters that show as nothing hide no window.
    { "IdeographicSpaceSplits", L"mail\u3000inbox",                   { InboxMail } },
    { "NoBreakSpaceSplits",    L"mail\u00A0inbox",                    { InboxMail } },
    { "FullwidthWordsAndSpace", L"ｍａｉｌ　ｉｎｂｏｘ",                  { InboxMail } },
    { "SoftHyphenInATitle",    L"report",                             { Extra, ReportWord }, L"Quarterly re\u00ADport" },
    { "ZeroWidthSpaceInATitle", L"mail",                              { Extra, InboxMail },  L"Ma\u200Bil" },
    { "DirectionMarksInATitle", L"whatsapp",                          { Extra },             L"\u200EWhats\u200EApp" },
    { "ZeroWidthJoinerInATitle", L"zwj",                              { Extra },             L"zw\u200Dj" },
};

class Search : public testing::TestWithParam<QueryRow> {};

TEST_P(Search, TypingNarrowsTheListAndTheHeadingShowsTheQuery)
{
    const QueryRow& row = GetParam();
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop, row.extraTitle));
    std::vector<int> all = AllFixtures();
    if (row.extraTitle)
        all.insert(all.begin(), Extra);
    ASSERT_TRUE(WaitForSearch(desktop, Heading, all));
    EXPECT_TRUE(TypeQuery(desktop, row.typed, row.found));
    EXPECT_TRUE(IsRunning(desktop.program));
}

INSTANTIATE_TEST_SUITE_P(Queries, Search, testing::ValuesIn(QueryRows), RowName());

// ---- keys ----

TEST(Search, BackspaceTakesACharacterBackAndEscapeClearsBeforeItEnds)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(TypeQuery(desktop, L"mailz", {}));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_BACK));
    EXPECT_TRUE(WaitForSearch(desktop, Heading + L" : mail", { InboxMail }));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_ESCAPE));
    EXPECT_TRUE(WaitForSearch(desktop, Heading, AllFixtures()));
    EXPECT_TRUE(IsRunning(desktop.program)) << "the first Escape only clears the query";
    ASSERT_TRUE(PressKey(desktop.program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(desktop.program));
}

// Half a pair typed alone shows in no heading, so the first Escape ends the program.
TEST(Search, EscapeAfterHalfAPairEnds)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(WaitForSearch(desktop, Heading, AllFixtures()));
    ASSERT_TRUE(TypeText(desktop.program.main, L"\xD83D"));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(desktop.program)) << "the first Escape took back a query that showed nowhere";
}

// Noncharacters typed, alone or as a pair, are no text: left out, they empty no list.
TEST(Search, NoncharactersTypedAreLeftOut)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(WaitForSearch(desktop, Heading, AllFixtures()));
    ASSERT_TRUE(TypeText(desktop.program.main, L"\uFFFEma\uFFFFi\U0010FFFFl\uFDD0"));
    EXPECT_TRUE(WaitForSearch(desktop, Heading + L" : mail", { InboxMail }));
}

TEST(Search, WithNothingFoundEnterAndThePopupKeysDoNothing)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    const std::wstring query = L"nothing like it";
    ASSERT_TRUE(TypeQuery(desktop, query, {}));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_RETURN));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_APPS));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_F10, Shift));
    // Keys are taken in order: once the Backspaces behind them have emptied the query, the keys before
    // them have been handled (and a menu opened by them would have taken the Backspaces).
    for (size_t i = 0; i < query.size(); i++)
        SendKey(VK_BACK);
    EXPECT_TRUE(WaitForSearch(desktop, Heading, AllFixtures()));
    EXPECT_EQ(VisiblePopupMenu(desktop.program.info.dwProcessId), nullptr);
    EXPECT_TRUE(IsRunning(desktop.program));
}

TEST(Search, TheSelectionKeysMoveInTheNarrowedList)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(TypeQuery(desktop, L"x", { ReportWord, InboxMail }));
    static const struct {
        WORD key;
        int selected;
    } Moves[] = {
        /* key      item selected after it */
        { VK_DOWN,  1 },
        { VK_UP,    0 },
        { VK_END,   1 },
        { VK_HOME,  0 },
        { VK_NEXT,  1 },
        { VK_PRIOR, 0 },
    };
    for (const auto& move : Moves) {
        ASSERT_TRUE(PressKey(desktop.program.main, move.key));
        EXPECT_TRUE(WaitUntil([&] { return ListSelectedIndex(desktop.list) == move.selected; }))
            << "key " << move.key << " left item " << ListSelectedIndex(desktop.list) << " selected";
    }
    ASSERT_EQ(ListItems(desktop.list).size(), 2u) << "the keys changed the list";
}

TEST(Search, EnterSwitchesToTheWindowFound)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(TypeQuery(desktop, L"word", { ReportWord }));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_RETURN));
    EXPECT_TRUE(EndedCleanly(desktop.program));
    HWND target = desktop.fixtures[ReportWord].window;
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == target; }))
        << "the foreground is [" << WindowText(GetForegroundWindow()) << "]";
}

TEST(Search, MinimizeAllMinimizesTheWindowsShownOnly)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(TypeQuery(desktop, L"x", { ReportWord, InboxMail }));
    ASSERT_TRUE(ClickControl(desktop.program, MinimizeAllId));
    EXPECT_TRUE(EndedCleanly(desktop.program));
    for (int f = 0; f < SearchFixtureCount; f++) {
        Fixture& fixture = desktop.fixtures[f];
        ASSERT_TRUE(FixtureCaughtUp(fixture));
        EXPECT_EQ(IsIconic(fixture.window) != FALSE, f == ReportWord || f == InboxMail) << Printable(SearchTitles[f]);
    }
}

TEST(Search, RefreshesWalkAgainAndKeepTheQuery)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(TypeQuery(desktop, L"mail", { InboxMail }));
    Fixture outbox;
    ASSERT_TRUE(OpenFixture(outbox, { "Outbox - Mail" }));
    ASSERT_TRUE(PressKey(desktop.program.main, VK_F5));
    EXPECT_TRUE(WaitUntil([&] {
        std::vector<ListItem> items = ListItems(desktop.list);
        return items.size() == 2 && IndexOf(items, outbox.window) == 0 && IndexOf(items, desktop.fixtures[InboxMail].window) == 1;
    })) << Labels(ListItems(desktop.list));
    EXPECT_EQ(Printable(ListHeadingUtf16(desktop.list)), Printable(Heading + L" : mail"));

    // The popup's minimize refreshes after its pause, with the query.
    ASSERT_TRUE(ChooseFromPopupMenu(desktop.program, PopupPosition(MinimizeCommand)));
    std::string minimized = MinimizedLabel("Outbox - Mail");
    EXPECT_TRUE(WaitForRebuiltList(desktop.list, outbox.window, &minimized));
    EXPECT_EQ(ListItems(desktop.list).size(), 2u) << Labels(ListItems(desktop.list));
}

TEST(Search, ASecondStartClearsTheQuery)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    ASSERT_TRUE(TypeQuery(desktop, L"mail", { InboxMail }));
    Program second;
    ASSERT_TRUE(Launch(second));
    EXPECT_TRUE(WaitForExit(second, 0));
    EXPECT_TRUE(WaitForSearch(desktop, Heading, AllFixtures()));
    EXPECT_EQ(TopLevelWindows(desktop.program.info.dwProcessId, MainWindowClass).size(), 1u);
}

// Typing on the help page edits its text, as ever; back on the list, the query still holds, and the
// popup, the information page and Tab work with it.
TEST(Search, TheTextPagesAndTheShortcutsWorkWithAQuery)
{
    SearchDesktop desktop;
    ASSERT_TRUE(OpenSearchDesktop(desktop));
    Program& program = desktop.program;
    ASSERT_TRUE(TypeQuery(desktop, L"word", { ReportWord }));
    ASSERT_TRUE(PressKey(program.main, VK_F1));
    ASSERT_TRUE(WaitUntil([&] { return FocusedControlId(program) == TextPageId; }));
    std::string help = PageText(program);
    ASSERT_TRUE(TypeText(program.main, L"typed"));
    EXPECT_TRUE(WaitUntil([&] { return PageText(program).size() == help.size() + 5; })) << "typing went elsewhere";
    EXPECT_NE(PageText(program).find("typed"), std::string::npos);
    EXPECT_EQ(Printable(ListHeadingUtf16(desktop.list)), Printable(Heading + L" : word"));
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    ASSERT_TRUE(WaitUntil([&] { return FocusedControlId(program) == ListId; }));
    EXPECT_TRUE(WaitForSearch(desktop, Heading + L" : word", { ReportWord }));

    ASSERT_TRUE(ChooseFromPopupMenu(program, PopupPosition(InfoCommand)));
    EXPECT_TRUE(WaitUntil([&] { return PageText(program).compare(0, 25, "Name = report.docx - Word") == 0; }))
        << PageText(program);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    ASSERT_TRUE(TabToControl(program, 1, SwitchId));
    EXPECT_TRUE(WaitForSearch(desktop, Heading + L" : word", { ReportWord }));
}
