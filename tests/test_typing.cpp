// Typing on the list: the list narrows to the windows whose label holds every word typed, the heading
// shows the query, and Backspace, Escape, refreshes and a second start treat it as a user expects.
#include "tests/desktop_test.h"

#include "app/handlers.h"
#include "records/app_state.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"

namespace {

constexpr uint32_t Visible = 0x10000000, Minimized = 0x20000000;
const std::u16string Heading = u"Nom de la fen\u00EAtre";

using Labels = std::vector<std::u16string>;

// Base for the typing tests. Four windows are listed by one refresh before a test starts, and
// every key goes through HandleEvent, as a real one would, so that a test covers the path from the
// event to the query, the narrowed list and the heading.
class TypingTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        AddWindow(u"Inbox - Mail");
        AddWindow(u"report.docx - Word");
        AddWindow(u"Bo\u00EEte de r\u00E9ception", Visible | Minimized);
        AddWindow(u"\u041C\u043E\u0441\u043A\u0432\u0430 \U0001F600");
        OpenMainWindow();
        RefreshWindowList();
        Desktop.focus = ListControl;
    }
    // Each unit as the toolkit hands it over; '\b' is Backspace.
    void Type(const std::u16string& units)
    {
        // One event per UTF-16 unit: U+1F600 arrives as D83D and then DE00, so the handler has to
        // join the halves itself.
        for (char16_t unit : units)
            HandleEvent(EventCharacter, unit);
    }
    // Passes on HandleEvent's result, which the Escape and switch tests below expect to be true
    // when the program ends and false when it goes on.
    bool Command(int command) { return HandleEvent(EventCommand, command); }
};

// In the order SetUp adds the windows, so Everything[2] is the minimized one, whose label gains
// the state word after its title. A title changed in SetUp has to change here too. The case tables
// copy from this and from Heading while the file's constants are initialized, so both must stay
// above them.
const Labels Everything = { u"Inbox - Mail", u"report.docx - Word", u"Bo\u00EEte de r\u00E9ception - R\u00E9duit",
                                        u"\u041C\u043E\u0441\u043A\u0432\u0430 \U0001F600" };

struct TypedCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char* name;
    std::u16string typed;
    // In list order; empty also means that no item is left selected.
    Labels shown;
    std::u16string heading;
};

// GoogleTest finds this by its name and prints the case's name on a failure, instead of the bytes
// of the struct.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedQueryTest : public TypingTest, public ::testing::WithParamInterface<TypedCase> {};

// Words match anywhere in a label and the heading keeps the query as typed. For example, "duit" is
// found only in the state word of the minimized window, and three spaces hold no word, so
// everything shows while the heading ends in the separator's space and those three. A single Latin
// "a" or "m" finds the mail window alone, because the similar Cyrillic letters in the fourth title
// do not count as Latin ones.
const TypedCase TypedCases[] = {
    { "OneWord",              u"word",          { u"report.docx - Word" },                     Heading + u" : word" },
    { "WordsInAnyOrder",      u"mail inbox",    { u"Inbox - Mail" },                           Heading + u" : mail inbox" },
    { "AccentsAndCase",       u"BOITE",         { Everything[2] },                             Heading + u" : BOITE" },
    { "TheStateWordCounts",   u"duit",          { Everything[2] },                             Heading + u" : duit" },
    { "Cyrillic",             u"\u043C\u043E\u0441\u043A\u0432\u0430", { Everything[3] },       Heading + u" : \u043C\u043E\u0441\u043A\u0432\u0430" },
    { "EmojiTypedAsAPair",    u"\U0001F600",    { Everything[3] },                             Heading + u" : \U0001F600" },
    { "NothingFound",         u"xyz",           {},                                            Heading + u" : xyz" },
    { "SpacesOnlyShowAll",    u"   ",           Everything,                                    Heading + u" :    " },
    { "BackspaceTakesOneBack", u"mailx\b",      { u"Inbox - Mail" },                           Heading + u" : mail" },
    { "BackspaceToNothing",   u"ma\b\b",        Everything,                                    Heading },
    { "ControlCharactersIgnored", u"\x01m\x1F", { u"Inbox - Mail" },                            Heading + u" : m" },
    { "IdeographicSpaceSplits", u"mail\u3000inbox", { u"Inbox - Mail" },                         Heading + u" : mail\u3000inbox" },
    { "NoBreakSpaceSplits",   u"mail\u00A0inbox", { u"Inbox - Mail" },                           Heading + u" : mail\u00A0inbox" },
    { "FullwidthWordsAndSpace", u"ｍａｉｌ　ｉｎｂｏｘ", { u"Inbox - Mail" },                     Heading + u" : ｍａｉｌ　ｉｎｂｏｘ" },
    { "BackspaceTakesAPairBack", u"a\U0001F600\b", { u"Inbox - Mail" },                          Heading + u" : a" },
};

TEST_P(TypedQueryTest, NarrowsTheListAndShowsTheQuery)
{
    const TypedCase& c = GetParam();
    // Start away from the first item, so that the 0 expected below shows that typing moved the
    // selection.
    Desktop.selected = 1;
    Type(c.typed);
    EXPECT_EQ(c.shown, ListTextsUtf16());
    EXPECT_EQ(c.heading, Desktop.listHeading);
    EXPECT_EQ(c.shown.empty() ? -1 : 0, Desktop.selected);
    EXPECT_EQ(UseOngoing, AppState.use);
    // The four reads are those of the refresh in SetUp, one a window: typing filters the labels
    // already read.
    EXPECT_EQ(4, Desktop.titleReads) << "typing walks no window again";
}

INSTANTIATE_TEST_SUITE_P(Queries, TypedQueryTest, ::testing::ValuesIn(TypedCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Titles that hold characters which show as nothing are found as they read.
const std::u16string InvisibleTitles[] = {
    u"Quarterly re\u00ADport", u"Ma\u200Bil", u"\u200EWhats\u200EApp", u"zw\u200Dj",
};

class InvisibleCharactersTest : public TypingTest, public ::testing::WithParamInterface<TypedCase> {
protected:
    void SetUp() override
    {
        TypingTest::SetUp();
        for (const std::u16string& title : InvisibleTitles)
            AddWindow(title);
        // The base's refresh ran before these windows existed. They come after the first four,
        // which sets the order of the expected lists.
        RefreshWindowList();
    }
};

// Invisible characters are passed over only in the comparison: the list still shows the title with
// them, and the heading shows them as typed.
const TypedCase InvisibleCases[] = {
    { "SoftHyphen",           u"report",        { u"report.docx - Word", InvisibleTitles[0] }, Heading + u" : report" },
    { "ZeroWidthSpace",       u"mail",          { u"Inbox - Mail", InvisibleTitles[1] },       Heading + u" : mail" },
    { "DirectionMarks",       u"whatsapp",      { InvisibleTitles[2] },                        Heading + u" : whatsapp" },
    { "ZeroWidthJoiner",      u"zwj",           { InvisibleTitles[3] },                        Heading + u" : zwj" },
    { "TypedInvisibleToo",    u"w\u200Bh\u00ADats", { InvisibleTitles[2] },                    Heading + u" : w\u200Bh\u00ADats" },
};

TEST_P(InvisibleCharactersTest, HideNoWindow)
{
    const TypedCase& c = GetParam();
    Type(c.typed);
    EXPECT_EQ(c.shown, ListTextsUtf16());
    EXPECT_EQ(c.heading, Desktop.listHeading);
}

INSTANTIATE_TEST_SUITE_P(Titles, InvisibleCharactersTest, ::testing::ValuesIn(InvisibleCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(TypingTest, TheHeadingIsTheFixedOneWithoutAQuery)
{
    EXPECT_EQ(Heading, Desktop.listHeading);
    EXPECT_EQ(Everything, ListTextsUtf16());
}

TEST_F(TypingTest, EscapeClearsTheQueryFirstAndEndsOnlyThen)
{
    Type(u"mail");
    EXPECT_FALSE(Command(CmdEscape));
    EXPECT_EQ(Everything, ListTextsUtf16());
    EXPECT_EQ(Heading, Desktop.listHeading);
    EXPECT_TRUE(Command(CmdEscape));
}

// Half a pair is not shown, so Escape has nothing to take back: it ends at once, also after a query.
TEST_F(TypingTest, EscapeAfterAPendingHalfEnds)
{
    Type(u"ma\b\b\xD83D");
    EXPECT_EQ(Heading, Desktop.listHeading);
    EXPECT_EQ(Everything, ListTextsUtf16());
    EXPECT_TRUE(Command(CmdEscape));
}

TEST_F(TypingTest, ABackspaceTakesAWholePairBack)
{
    Type(u"a\U0001F600\b");
    // The query held three units, "a" and the two of the pair; one Backspace must leave one, not
    // an unpaired half.
    EXPECT_EQ(u"a", AppState.searchQuery);
}

TEST_F(TypingTest, TheTextPageKeepsTheQueryForTheListBehindIt)
{
    Type(u"word");
    Command(CmdHelp);
    // On the text page Escape only returns to the list; the query is still there for the next
    // Escape to clear.
    EXPECT_FALSE(Command(CmdEscape)) << "back to the list";
    EXPECT_TRUE(AppState.listPageActive);
    EXPECT_EQ(Labels{ u"report.docx - Word" }, ListTextsUtf16());
    EXPECT_EQ(Heading + u" : word", Desktop.listHeading);
}

TEST_F(TypingTest, ARefreshWalksAgainAndKeepsTheQuery)
{
    Type(u"mail");
    AddWindow(u"Outbox - Mail");
    Command(CmdRefresh);
    // The new window appears although it was opened after the last walk, and only because its
    // label also matches the query.
    EXPECT_EQ((Labels{ u"Inbox - Mail", u"Outbox - Mail" }), ListTextsUtf16());
    EXPECT_EQ(Heading + u" : mail", Desktop.listHeading);
}

TEST_F(TypingTest, ThePopupsWindowCommandsRefreshWithTheQuery)
{
    Type(u"mail");
    ShowPopupMenu();
    ASSERT_EQ(1, Desktop.popupShown);
    Command(CmdMinimize);
    // The command reaches the first window found, which typing selected. Its new state word shows
    // that the labels were read again after the command.
    EXPECT_EQ((Labels{ u"Inbox - Mail - R\u00E9duit" }), ListTextsUtf16());
}

TEST_F(TypingTest, ASecondStartClearsTheQueryAndRefreshes)
{
    Type(u"mail");
    AddWindow(u"Opened meanwhile");
    Command(CmdBroughtBack);
    EXPECT_EQ(Heading, Desktop.listHeading);
    // The four windows of SetUp and the new one, which a cleared query without a refresh would not
    // show.
    EXPECT_EQ(5u, ListTextsUtf16().size());
    EXPECT_TRUE(AppState.searchQuery.empty());
}

TEST_F(TypingTest, WithNothingFoundTheSwitchAndThePopupDoNothing)
{
    // No item is selected now, so the commands have no window to act on and the program goes on.
    Type(u"xyz");
    EXPECT_FALSE(Command(CmdSwitch));
    EXPECT_FALSE(HandleEvent(EventControl, SwitchButton));
    Command(CmdPopupMenu);
    EXPECT_EQ(0, Desktop.popupShown);
    EXPECT_TRUE(Desktop.requests.empty());
}

TEST_F(TypingTest, EnterSwitchesToTheFirstWindowFound)
{
    Type(u"word");
    EXPECT_TRUE(Command(CmdSwitch));
    EXPECT_EQ(ProgramOver, AppState.use);
}

TEST_F(TypingTest, MinimizeAllMinimizesTheWindowsShownOnly)
{
    Type(u"d");
    // The "d" is in "docx" and "Word", and in "de" and the state word; the first and fourth labels
    // have none.
    ASSERT_EQ((Labels{ u"report.docx - Word", Everything[2] }), ListTextsUtf16());
    EXPECT_TRUE(HandleEvent(EventControl, MinimizeAllButton));
    // Handles count up from 256 in the order of adding, so these are the second and third windows.
    // The third is asked although it is already minimized.
    EXPECT_EQ((std::vector<std::string>{ "show 257 6", "show 258 6" }), Desktop.requests);
}

TEST_F(TypingTest, TheQueryHoldsAtMost255Characters)
{
    Type(std::u16string(300, u'a'));
    // Of the 300 units typed, 45 are dropped, and the heading shows the same 255 that the query
    // holds.
    EXPECT_EQ(255u, AppState.searchQuery.size());
    EXPECT_EQ(Heading + u" : " + std::u16string(255, u'a'), Desktop.listHeading);
}

}  // namespace
