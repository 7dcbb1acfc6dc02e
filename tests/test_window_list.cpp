// The walk that fills the list: filter, cloaking, self-exclusion, labels, duplicates and the program-manager note.
#include "tests/desktop_test.h"

#include <functional>

#include "records/app_state.h"
#include "records/settings.h"
#include "ui/info_page.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

// Window style bits as Windows defines them. They are separate bits, so a window can carry several
// at once.
constexpr uint32_t Visible = 0x10000000, Minimized = 0x20000000, Maximized = 0x01000000, Popup = 0x80000000;
// An extended style bit, kept in another word than the ones above; it belongs in the third and
// fourth masks of a filter.
constexpr uint32_t ToolWindow = 0x80;
const std::string OwnTitle = ExpectedTexts[TitleText];   // the default title, which the list leaves out

// Opens the main window before each test body. Tests that loop over several desktops must repeat
// this after each ResetDesktop.
class WindowListTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        OpenMainWindow();
    }
};

// A row with listed false expects no item at all, which is not the same as an item with an empty
// label.
struct LabelCase {
    const char* what;
    std::string title;
    uint32_t style, exStyle;
    bool listed;
    std::string label;
};

TEST_F(WindowListTest, EachWindowIsFilteredAndLabelledByItsTitleAndState)
{
    // The title is judged before it is trimmed: "   " is not empty and so is listed with an empty
    // label, and the own title plus a space is no longer the own title, yet its label shows
    // without the space. With both state bits set the maximized word wins. The own title is
    // compared with regard to case.
    const LabelCase cases[] = {
        { "plain visible window",        "Editor",                 Visible,             0,          true,  "Editor" },
        { "invisible window",            "Hidden",                 0,                   0,          false, "" },
        { "visible tool window",         "Palette",                Visible,             ToolWindow, false, "" },
        { "minimized, trimmed",          "  word  ",               Visible | Minimized, 0,          true,  MinimizedLabel("word") },
        { "maximized, trimmed",          "  word  ",               Visible | Maximized, 0,          true,  MaximizedLabel("word") },
        { "both state bits",             "word",                   Visible | Minimized | Maximized, 0, true, MaximizedLabel("word") },
        { "neither state bit",           "  word  ",               Visible,             0,          true,  "word" },
        { "own title",                   OwnTitle,                 Visible,             0,          false, "" },
        { "own title in other case",     "liste de fen\xEAtre active", Visible,         0,          true,  "liste de fen\xEAtre active" },
        { "own title and a space",       OwnTitle + " ",           Visible,             0,          true,  OwnTitle },
        { "empty title",                 "",                       Visible,             0,          false, "" },
        { "spaces only",                 "   ",                    Visible,             0,          true,  "" },
        { "spaces only, maximized",      "   ",                    Visible | Maximized, 0,          true,  MaximizedLabel("") },
        { "tabs are not trimmed",        "\tword\t",               Visible,             0,          true,  "\tword\t" },
        { "line feed kept",              "first\nsecond",          Visible,             0,          true,  "first\nsecond" },
        { "bytes above 0x7F kept",       "\xFF\x80\xE9",           Visible,             0,          true,  "\xFF\x80\xE9" },
        { "300 characters cut at 255",   std::string(300, 'x'),    Visible,             0,          true,  std::string(255, 'x') },
    };
    for (const auto& c : cases) {
        // Each row starts from a fresh desktop, so its window is the sole one and nothing of the
        // row before can reach the list.
        ResetDesktop();
        OpenMainWindow();
        AddWindow(c.title, c.style, c.exStyle);
        RefreshWindowList();
        // Stays empty for a window left out. For "spaces only" it holds one empty string, so a
        // missing item and a blank one are told apart.
        std::vector<std::string> expected;
        if (c.listed)
            expected.push_back(c.label);
        EXPECT_EQ(expected, ListTexts()) << c.what;
    }
}

// Titles are read as UTF-16: every script shows as it is. The own title and the program manager are
// compared with the UTF-16 form of their ANSI texts.
struct ScriptCase {
    // The UTF-16 counterpart of the cases above, with the note of the program manager checked
    // beside the label.
    const char* name;
    std::u16string title;
    uint32_t style;
    bool listed;
    std::u16string label;
    // Independent of listed: the note is taken from the title, whatever the filter decides about
    // the window.
    bool programManager;   // noted as the program manager
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class TitleInAnyScriptTest : public WindowListTest, public ::testing::WithParamInterface<ScriptCase> {};

// Takes two UTF-16 units, so it counts twice towards the 255 a title is cut at.
const std::u16string Emoji = u"\U0001F600";   // a surrogate pair
// The cut must not split a pair. 254 letters and the emoji make 256 units; unit 255 would be half
// of the pair, so it goes too and 254 remain. With 253 letters the pair ends exactly at 255 and
// stays, and the "y" after it is lost. The near misses of the own title and of the program manager
// differ by one look-alike character, which a comparison after a lossy conversion to ANSI could
// miss.
const ScriptCase ScriptCases[] = {
    /* name                          title                                     style                listed label                                 noted */
    { "Ascii",                       u"Editor",                                Visible,             true,  u"Editor",                              false },
    { "Windows1252Accents",          u"  Bo\u00EEte de r\u00E9ception \u2014 caf\u00E9  ", Visible, true, u"Bo\u00EEte de r\u00E9ception \u2014 caf\u00E9", false },
    { "Cjk",                         u"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2",   Visible,             true,  u"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2",    false },
    { "CyrillicMinimized",           u"\u041F\u0440\u0438\u0432\u0435\u0442", Visible | Minimized, true, u"\u041F\u0440\u0438\u0432\u0435\u0442 - R\u00E9duit", false },
    { "Greek",                       u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1", Visible, true, u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1", false },
    { "EmojiPair",                   u"Chat " + Emoji + u" room",              Visible,             true,  u"Chat " + Emoji + u" room",            false },
    { "UnsavedDot",                  u"\u25CF notes.txt - Editor",             Visible | Maximized, true,  u"\u25CF notes.txt - Editor - Maximis\u00E9", false },
    { "SpacesOnly",                  u"   ",                                   Visible,             true,  u"",                                    false },
    { "TabsKept",                    u"\tword\t",                              Visible,             true,  u"\tword\t",                            false },
    { "PairCutAt255IsDropped",       std::u16string(254, u'x') + Emoji,        Visible,             true,  std::u16string(254, u'x'),             false },
    { "PairEndingAt255IsKept",       std::u16string(253, u'x') + Emoji + u"y", Visible,             true,  std::u16string(253, u'x') + Emoji,     false },
    { "OwnTitle",                    u"Liste de fen\u00EAtre active",          Visible,             false, u"",                                    false },
    { "OwnTitleButOneCharacter",     u"Liste de fen\u00EAtre activ\u0113",    Visible,             true,  u"Liste de fen\u00EAtre activ\u0113",    false },
    { "ProgramManagerInCapitals",    u"PROGRAM MANAGER",                       Visible,             true,  u"PROGRAM MANAGER",                     true },
    { "ProgramManagerInCyrillic",    u"\u0440rogram manager",                  0,                   false, u"",                                    false },
};

TEST_P(TitleInAnyScriptTest, IsLabelledAndJudgedByItsCharacters)
{
    const ScriptCase& c = GetParam();
    AddWindow(c.title, c.style);
    RefreshWindowList();
    std::vector<std::u16string> expected;
    if (c.listed)
        expected.push_back(c.label);
    EXPECT_EQ(expected, ListTextsUtf16());
    // The first window added gets handle 0x100, and 0 means that no program manager was noted.
    EXPECT_EQ(c.programManager ? 0x100u : 0u, AppState.programManagerWindow);
    EXPECT_EQ(1, Desktop.titleReads) << "each title is read once";
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleInAnyScriptTest, ::testing::ValuesIn(ScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// A title that leaves a right-to-left override, embedding or isolate open would turn the state word
// after it around: the label closes what the title left open, innermost first, before the word.
struct DirectionCase {
    const char* name;
    std::u16string title;
    uint32_t style;
    std::u16string label;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

// Inherits the open main window from WindowListTest; the parameter adds just the row to run.
class TitleDirectionTest : public WindowListTest, public ::testing::WithParamInterface<DirectionCase> {};

// The separator is part of the word, so closing marks must come before the space and the dash.
const std::u16string MinimizedWord = u" - R\u00E9duit", MaximizedWord = u" - Maximis\u00E9";
const DirectionCase DirectionCases[] = {
    /* name                          title                              style                label */
    { "OverrideLeftOpen",            u"Notes \u202Etiud",               Visible | Minimized, u"Notes \u202Etiud\u202C" + MinimizedWord },
    { "TwoEmbeddingsLeftOpen",       u"a\u202Bb\u202Dc",                Visible | Maximized, u"a\u202Bb\u202Dc\u202C\u202C" + MaximizedWord },
    { "IsolateLeftOpen",             u"x\u2067y",                       Visible | Minimized, u"x\u2067y\u2069" + MinimizedWord },
    { "OverrideInsideAnIsolate",     u"\u2067a\u202Eb",                 Visible | Minimized, u"\u2067a\u202Eb\u202C\u2069" + MinimizedWord },
    { "PdfDoesNotCloseAnIsolate",    u"\u2067a\u202C",                  Visible | Minimized, u"\u2067a\u202C\u2069" + MinimizedWord },
    { "PdiClosesWhatItHolds",        u"\u2067\u202Ea\u2069b",           Visible | Minimized, u"\u2067\u202Ea\u2069b" + MinimizedWord },
    { "PdiClosesOnlyItsIsolate",     u"\u202Ea\u2067b\u2069",           Visible | Minimized, u"\u202Ea\u2067b\u2069\u202C" + MinimizedWord },
    { "ClosedOverrideUnchanged",     u"a\u202Eb\u202Cc",                Visible | Minimized, u"a\u202Eb\u202Cc" + MinimizedWord },
    { "ParagraphEndClosesAll",       u"\u202Ea\u2029b",                 Visible | Minimized, u"\u202Ea\u2029b" + MinimizedWord },
    { "StrayClosersIgnored",         u"a\u202C\u2069b",                 Visible | Minimized, u"a\u202C\u2069b" + MinimizedWord },
    { "NoWordNoMark",                u"Notes \u202Etiud",               Visible,             u"Notes \u202Etiud" },
    { "RightToLeftScriptUnchanged",  u"\u05E9\u05DC\u05D5\u05DD",       Visible | Minimized, u"\u05E9\u05DC\u05D5\u05DD" + MinimizedWord },
};

TEST_P(TitleDirectionTest, TheStateWordFollowsWhatTheTitleLeftOpen)
{
    AddWindow(GetParam().title, GetParam().style);
    RefreshWindowList();
    // Compares the exact units, marks included, since a missing or extra mark would not be visible
    // in printed text.
    EXPECT_EQ(std::vector<std::u16string>{ GetParam().label }, ListTextsUtf16());
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleDirectionTest, ::testing::ValuesIn(DirectionCases),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

// The list draws 259 units of a label: a title is cut so that it, its closing marks and the state word
// fit, between characters, and what the cut title leaves open is closed.
struct LongLabelCase {
    const char* name;
    std::u16string title;
    uint32_t style;
    std::u16string label;
};

void PrintTo(const LongLabelCase& c, std::ostream* os) { *os << c.name; }

class LongLabelTest : public WindowListTest, public ::testing::WithParamInterface<LongLabelCase> {};

std::u16string Units(size_t count, char16_t unit) { return std::u16string(count, unit); }

const LongLabelCase LongLabelCases[] = {
    /* name                        title                                            style                label */
    { "FitsWhole",                 Units(248, u'a'),                                Visible | Maximized, Units(248, u'a') + MaximizedWord },
    { "OneUnitTooMany",            Units(249, u'a'),                                Visible | Maximized, Units(248, u'a') + MaximizedWord },
    { "TwoHundredFiftyFive",       Units(255, u'a'),                                Visible | Maximized, Units(248, u'a') + MaximizedWord },
    { "AShorterWordLeavesMore",    Units(255, u'a'),                                Visible | Minimized, Units(250, u'a') + MinimizedWord },
    { "NoWordNoCut",               Units(255, u'a'),                                Visible,             Units(255, u'a') },
    { "APairIsNotCut",             Units(247, u'a') + Emoji + u"b",                 Visible | Maximized, Units(247, u'a') + MaximizedWord },
    { "APairBeforeTheCutStays",    Units(246, u'a') + Emoji + u"b",                 Visible | Maximized, Units(246, u'a') + Emoji + MaximizedWord },
    { "ClosingMarksAddHundreds",   u"Visible" + Units(200, u'\u202A'),              Visible | Maximized,
      u"Visible" + Units(120, u'\u202A') + Units(120, u'\u202C') + MaximizedWord },
    { "CutInsideAnOverride",       Units(245, u'a') + u"\u202E" + Units(9, u'x'),    Visible | Maximized,
      Units(245, u'a') + u"\u202Ex\u202C" + MaximizedWord },
    { "CutAfterAClosedOverride",   Units(240, u'a') + u"\u202Exyz\u202C" + Units(10, u'c'), Visible | Maximized,
      Units(240, u'a') + u"\u202Exyz\u202C" + Units(3, u'c') + MaximizedWord },
    { "CutInsideAnIsolate",        Units(244, u'a') + u"\u2068\u202Bxy" + Units(7, u'z'), Visible | Minimized,
      Units(244, u'a') + u"\u2068\u202Bxy\u202C\u2069" + MinimizedWord },
};

TEST_P(LongLabelTest, TheTitleIsCutSoThatTheStateWordIsDrawn)
{
    AddWindow(GetParam().title, GetParam().style);
    RefreshWindowList();
    ASSERT_EQ(1u, Desktop.items.size());
    EXPECT_EQ(GetParam().label, Desktop.items[0].text);
    EXPECT_LE(Desktop.items[0].text.size(), 259u);
}

INSTANTIATE_TEST_SUITE_P(Titles, LongLabelTest, ::testing::ValuesIn(LongLabelCases),
                         [](const ::testing::TestParamInfo<LongLabelCase>& info) { return std::string(info.param.name); });

// A state word given longer than the list draws leaves no room for the title: the list draws the word's start.
TEST_F(WindowListTest, AStateWordLongerThanTheListDrawsTakesTheWholeLabel)
{
    UiTexts.maximizedSuffix = std::string(300, 'M');
    AddWindow(u"Title \u202E", Visible | Maximized);
    RefreshWindowList();
    EXPECT_EQ(std::vector<std::u16string>{ u" - " + Units(300, u'M') }, ListTextsUtf16());
}

// A title longer than a read holds is cut, so it no longer equals the program's own: its window is known by
// its handle as well. Another window of that title is still listed.
TEST_F(WindowListTest, TheProgramsOwnWindowIsLeftOutByItsHandleWhateverItsTitle)
{
    // The title read from the window is cut to 255 characters while this text has 300, so the two
    // cannot be equal and a comparison of titles would let the program's window through.
    UiTexts.windowTitle = std::string(300, 'x');
    // Replaces the handle that AddWindow gave with that of the main window, which makes this entry
    // the program's own.
    AddWindow(std::string(300, 'x')).handle = Desktop.mainWindow;
    AddWindow(std::string(300, 'x'));
    RefreshWindowList();
    ASSERT_EQ(1u, Desktop.items.size()) << "the program listed itself";
    // The one item left must be the other window: equal titles alone do not exclude it here.
    EXPECT_NE(Desktop.mainWindow, Desktop.items[0].data);
}

// The information page names the window by the same label; every other line is as before.
TEST_F(WindowListTest, TheInformationPageShowsTheLabelInItsScript)
{
    // The spaces around the title check that the page uses the trimmed label and not the title as
    // read.
    AddWindow(u"  \u041F\u0440\u0438\u0432\u0435\u0442 " + Emoji + u"  ", Visible | Maximized);
    RefreshWindowList();
    ShowInfoPage();
    // 0x11000000 is Visible, 0x10000000, together with Maximized, 0x01000000.
    const std::u16string start = u"Name = \u041F\u0440\u0438\u0432\u0435\u0442 " + Emoji + u" - Maximis\u00E9\r\nStyle = 0x11000000\r\n";
    // A position of 0 means that the page begins with this text, so nothing may come before the
    // name.
    EXPECT_EQ(0u, Desktop.pageTextUtf16.find(start));
    // In the ANSI form each UTF-16 unit without an equivalent becomes one question mark: six for
    // the Cyrillic letters and two for the emoji's pair.
    EXPECT_EQ(0u, Desktop.pageText.find("Name = ?????? ?? - Maximis\xE9\r\n")) << Desktop.pageText;
}

TEST_F(WindowListTest, ItemsFollowTheZOrderWithTheirHandlesAndTheFirstIsSelected)
{
    AddWindow("top");
    // Takes handle 0x101 though it is not listed, so the items' handles below jump from 0x100 to
    // 0x102. A handle worked out from the item's position would be wrong from there on.
    AddWindow("skipped", 0);
    AddWindow("middle");
    AddWindow("bottom");
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "top", "middle", "bottom" }), ListTexts());
    ASSERT_EQ(3u, Desktop.items.size());
    EXPECT_EQ(0x100u, Desktop.items[0].data);
    EXPECT_EQ(0x102u, Desktop.items[1].data);
    EXPECT_EQ(0x103u, Desktop.items[2].data);
    EXPECT_EQ(0, Desktop.selected);
}

TEST_F(WindowListTest, NothingPassingLeavesAnEmptyListWithNothingSelected)
{
    AddWindow("hidden", 0);
    AddWindow("tool", Visible, ToolWindow);
    // Set beforehand, so that the -1 expected below can only come from the refresh.
    Desktop.selected = 0;
    RefreshWindowList();
    EXPECT_TRUE(Desktop.items.empty());
    EXPECT_EQ(-1, Desktop.selected);
    // With nothing selected the handle is 0, which callers can tell from a real window.
    EXPECT_EQ(0u, SelectedWindowHandle());
}

TEST_F(WindowListTest, ARefreshSelectsTheFirstItemAgain)
{
    for (int i = 0; i < 8; i++)
        AddWindow("w" + std::to_string(i));
    RefreshWindowList();
    // Moves the selection well away from the top, so a refresh that kept it would be noticed.
    Desktop.selected = 5;
    RefreshWindowList();
    EXPECT_EQ(0, Desktop.selected);
}

TEST_F(WindowListTest, TheLastProgramManagerMetIsNotedEvenWhenNotListed)
{
    // Neither of the two matching windows is listed, one being invisible and the other a tool
    // window. Both are still met by the walk, and the later one, 0x102, replaces 0x100 in the
    // note.
    AddWindow("Program Manager", 0);
    AddWindow("editor");
    AddWindow("PROGRAM MANAGER", Visible, ToolWindow);
    RefreshWindowList();
    EXPECT_EQ(0x102u, AppState.programManagerWindow);
    EXPECT_EQ((std::vector<std::string>{ "editor" }), ListTexts());

    // A refresh that meets none keeps the note.
    Desktop.windows.clear();
    // With no windows at all there is nothing to note, and the earlier handle stays instead of
    // being reset to 0.
    RefreshWindowList();
    EXPECT_EQ(0x102u, AppState.programManagerWindow);
}

// Case is the one difference the comparison forgives. A space at the end counts, so the title is
// compared before it is trimmed, and so does a doubled space or another character in its place.
TEST_F(WindowListTest, NearProgramManagerTitlesAreNotNoted)
{
    AddWindow("program manager ");
    AddWindow("program  manager");
    AddWindow("program_manager");
    RefreshWindowList();
    EXPECT_EQ(0u, AppState.programManagerWindow);
}

// The walk goes over one snapshot of the Z order: a window moved below it meanwhile is not met again.
TEST_F(WindowListTest, AWindowMovedDuringTheWalkIsListedOnceWithItsFirstLabel)
{
    AddWindow("first title");
    AddWindow("second");
    // While the walk reads the second window, the first drops below it and changes its title.
    Desktop.onTitleRead = [](WindowHandle window) {
        // Acts during the read of the second window, and just once: after the move the front
        // window is 0x101, so a later call returns here.
        if (window != 0x101 || Desktop.windows.front().handle != 0x100)
            return;
        // A copy, because the erase below would leave a reference to the front element pointing at
        // another window.
        FakeWindow moved = Desktop.windows.front();
        moved.title = u"new title";
        Desktop.windows.erase(Desktop.windows.begin());
        Desktop.windows.push_back(moved);
    };
    RefreshWindowList();
    // A walk that followed the live order would meet the moved window again at the bottom, and
    // could list it twice or under "new title".
    EXPECT_EQ((std::vector<std::string>{ "first title", "second" }), ListTexts());
}

// What happens to the desktop while the walk reads a window, and what the list then holds: every
// window of the walk's snapshot that is still there and still top-level once all have been read, in the
// order of that snapshot.
struct ChangeDuringWalkCase {
    const char* name;
    // The four masks are, in order, style bits to show, style bits to hide, and the same two for
    // the extended style. A mask of 0 sets no condition.
    StyleFilterRecord filter;
    std::function<void()> change;   // run while the walk reads "changing"
    std::vector<std::string> list;
};

void PrintTo(const ChangeDuringWalkCase& c, std::ostream* os) { *os << c.name; }

// Each row alters the desktop in the middle of one refresh, through the hook the fake calls when a
// title is read.
class ChangeDuringWalkTest : public WindowListTest, public ::testing::WithParamInterface<ChangeDuringWalkCase> {};

// The desktop: "top", "changing", "next", "bottom", handles 0x100 to 0x103.
const ChangeDuringWalkCase ChangeDuringWalkCases[] = {
    { "ReadWindowDestroyed",       { Visible, 0, 0, ToolWindow }, [] { DestroyWindow(0x101); },
      { "top", "next", "bottom" } },
    { "ReadWindowDestroyedNoFilter", { 0, 0, 0, 0 },             [] { DestroyWindow(0x101); },
      { "top", "next", "bottom" } },
    { "NextWindowDestroyed",       { Visible, 0, 0, ToolWindow }, [] { DestroyWindow(0x102); },
      { "top", "changing", "bottom" } },
    { "ReadWindowSentToTheBottom", { Visible, 0, 0, ToolWindow },
      [] {
          // Index 1 is "changing", the window being read. It is copied before the erase for the
          // push_back that follows; its place in the list must still be the one of the snapshot.
          FakeWindow moved = Desktop.windows[1];
          Desktop.windows.erase(Desktop.windows.begin() + 1);
          Desktop.windows.push_back(moved);
      },
      { "top", "changing", "next", "bottom" } },
    { "ReadWindowMadeAChild",      { Visible, 0, 0, ToolWindow }, [] { Desktop.windows[1].child = true; },
      { "top", "next", "bottom" } },
    { "NextWindowMadeAChild",      { 0, 0, 0, 0 },               [] { Desktop.windows[2].child = true; },
      { "top", "changing", "bottom" } },
    // "top" was read and passed before it became a child: only the second snapshot can tell.
    { "WindowReadBeforeMadeAChild", { Visible, 0, 0, ToolWindow }, [] { Desktop.windows[0].child = true; },
      { "changing", "next", "bottom" } },
    { "WindowReadBeforeMadeAChildNoFilter", { 0, 0, 0, 0 },      [] { Desktop.windows[0].child = true; },
      { "changing", "next", "bottom" } },
    // In the second snapshot but never read: not listed before the next refresh.
    { "WindowOpened",              { Visible, 0, 0, ToolWindow }, [] { AddWindow("opened"); },
      { "top", "changing", "next", "bottom" } },
};

TEST_P(ChangeDuringWalkTest, ListsEveryWindowStillTopLevel)
{
    const ChangeDuringWalkCase& c = GetParam();
    StyleFilter = c.filter;
    for (const char* title : { "top", "changing", "next", "bottom" })
        AddWindow(title);
    // Guards against a second run of the change should the title be read again: another erase or
    // another opened window would no longer be the case described by the row.
    bool changed = false;
    Desktop.onTitleRead = [&](WindowHandle window) {
        if (window == 0x101 && !changed) {
            changed = true;
            c.change();
        }
    };
    RefreshWindowList();
    // Several rows expect the same list as an undisturbed walk would give, and these would pass
    // without testing anything if the hook had not run.
    EXPECT_TRUE(changed);
    EXPECT_EQ(c.list, ListTexts());
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeDuringWalkTest, ::testing::ValuesIn(ChangeDuringWalkCases),
                         [](const ::testing::TestParamInfo<ChangeDuringWalkCase>& info) { return std::string(info.param.name); });

// Whether a window is still top-level is told by a second snapshot, not asked of each window: two calls
// whatever the number of windows.
TEST_F(WindowListTest, TheWalkTakesTwoSnapshotsAndAsksNoWindowWhetherItIsAChild)
{
    // No window, one and many: the figures below must not depend on the number, not even for an
    // empty desktop.
    for (int windows : { 0, 1, 300 }) {
        // Also starts the counters again, so each round checks the calls of a single refresh.
        ResetDesktop();
        OpenMainWindow();
        for (int i = 0; i < windows; i++)
            AddWindow("w" + std::to_string(i));
        RefreshWindowList();
        EXPECT_EQ(static_cast<size_t>(windows), Desktop.items.size()) << windows << " windows";
        // The first snapshot gives the order of the walk, and the second, taken after the titles
        // are read, tells which windows are still there at top level.
        EXPECT_EQ(2, Desktop.snapshots) << windows << " windows";
        EXPECT_EQ(0, Desktop.childQueries) << windows << " windows";
    }
}

TEST_F(WindowListTest, ShownAndHiddenMasksTestAnyOfTheirBits)
{
    AddWindow("visible", Visible);
    AddWindow("popup", Popup);
    AddWindow("both", Visible | Popup);
    AddWindow("neither", 0);
    // One common bit is enough: "visible" and "popup" each carry just one of the two and are
    // listed, while "neither" has none.
    StyleFilter = { Visible | Popup, 0, 0, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "visible", "popup", "both" }), ListTexts());

    // The same bits as a mask to hide: again one is enough, so "visible" and "popup" are left out
    // as well as "both".
    StyleFilter = { 0, Visible | Popup, 0, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "neither" }), ListTexts());

    // Starts over with windows that share one style and differ in the extended style, so that only
    // the third mask can tell them apart.
    Desktop.windows.clear();
    AddWindow("plain", Visible, 0);
    AddWindow("topmost", Visible, 0x8);
    AddWindow("tool", Visible, ToolWindow);
    // Here the tool window is wanted, because its bit stands in the mask to show and the mask to
    // hide is 0. "plain" has neither bit and is left out.
    StyleFilter = { 0, 0, 0x8 | ToolWindow, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "topmost", "tool" }), ListTexts());
}

// Each read of another program's window costs a round trip: the extended style is read only for a
// window whose style passes.
TEST_F(WindowListTest, TheExtendedStyleIsReadOnlyForWindowsWhoseStylePasses)
{
    AddWindow("hidden", 0);
    AddWindow("minimized, left out", Visible | Minimized);
    AddWindow("shown", Visible);
    AddWindow("tool", Visible, ToolWindow);
    // "hidden" fails the first mask and "minimized, left out" the second, so both are settled by
    // the style alone. "tool" passes the style and is refused by its extended style.
    StyleFilter = { Visible, Minimized, 0, ToolWindow };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "shown" }), ListTexts());
    // One read of the style for each of the four windows, and no repeat.
    EXPECT_EQ(4, Desktop.longReads[LongStyle]);
    EXPECT_EQ(2, Desktop.longReads[LongExStyle]) << "only \"shown\" and \"tool\" pass their style";
}

TEST_F(WindowListTest, AllMasksZeroListEveryTitledWindowButTheOwn)
{
    AddWindow("hidden", 0);
    AddWindow("tool", 0, ToolWindow);
    // The empty title and the own title are left out by rules of their own, which hold even when
    // the filter asks for nothing.
    AddWindow("");
    AddWindow(OwnTitle, 0);
    StyleFilter = { 0, 0, 0, 0 };
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "hidden", "tool" }), ListTexts());
}

TEST_F(WindowListTest, TheSelfTestUsesTheTitleFromTheCommandLine)
{
    // Once the text is changed, a window with the default title is like any other, and the one
    // called "Switcher" is taken for the program's own.
    UiTexts.windowTitle = "Switcher";
    AddWindow(OwnTitle);
    AddWindow("Switcher");
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ OwnTitle }), ListTexts());
}

TEST_F(WindowListTest, ManyWindowsAreListedOnceEach)
{
    for (int i = 0; i < 2000; i++)
        AddWindow("window " + std::to_string(i));
    RefreshWindowList();
    // Stops here on a wrong count, as back() on an empty list would be undefined.
    ASSERT_EQ(2000u, Desktop.items.size());
    // The last window added is the last item, so the order holds over the whole length and no
    // fixed capacity cuts the list short.
    EXPECT_EQ(u"window 1999", Desktop.items.back().text);
}

// ---- cloaked windows ----

// A cloaked window keeps WS_VISIBLE but is not drawn: the filter takes its style without WS_VISIBLE, the
// label its real style. The cloak is asked only of a window that passes everything else and whose
// verdict it changes.
constexpr StyleFilterRecord DefaultFilter = { Visible, 0, 0, ToolWindow };
// With no mask set, taking WS_VISIBLE away cannot change the verdict, so the cloak need not be
// asked.
constexpr StyleFilterRecord NoCondition = { 0, 0, 0, 0 };
// Turns the question round: a drawn window is refused, and being cloaked is what lets a window
// with WS_VISIBLE in.
constexpr StyleFilterRecord OnlyInvisible = { 0, Visible, 0, ToolWindow };     // styleHidden = WS_VISIBLE
constexpr StyleFilterRecord OnlyPopups = { Popup, 0, 0, ToolWindow };          // styleShown without WS_VISIBLE
// A visible popup passes by its second bit even without WS_VISIBLE, so for it the cloak makes no
// difference; for a plain visible window it decides.
constexpr StyleFilterRecord VisibleOrPopup = { Visible | Popup, 0, 0, ToolWindow };

struct CloakCase {
    const char* name;
    StyleFilterRecord filter;
    std::string title;
    uint32_t style, exStyle;
    bool cloaked;
    const char* label;   // null: not listed
    // Being asked is checked beside the result because each question is a call made for a window,
    // and an unneeded one would not show in the list.
    bool asked;          // the cloak was asked of the window
};

// The asked column follows from judging the style with and without WS_VISIBLE. Under
// VisibleOrPopup a style of Visible | Popup passes either way and is not asked; plain Visible
// becomes 0, which fails, so it is asked. "R\xE9" "duit" is written in two pieces because the "d"
// would otherwise be read as one more hexadecimal digit of the escape.
const CloakCase CloakCases[] = {
    /* name                                    filter          title    style                exStyle     cloaked label                      asked */
    { "DefaultListsADrawnWindow",              DefaultFilter,  "w",     Visible,             0,          false,  "w",                        true },
    { "DefaultLeavesOutACloakedWindow",        DefaultFilter,  "w",     Visible,             0,          true,   nullptr,                    true },
    { "DefaultLeavesOutACloakedMinimized",     DefaultFilter,  "w",     Visible | Minimized, 0,          true,   nullptr,                    true },
    { "DefaultDoesNotAskAHiddenWindow",        DefaultFilter,  "w",     0,                   0,          true,   nullptr,                    false },
    { "DefaultDoesNotAskAToolWindow",          DefaultFilter,  "w",     Visible,             ToolWindow, true,   nullptr,                    false },
    { "DefaultDoesNotAskAnUntitledWindow",     DefaultFilter,  "",      Visible,             0,          true,   nullptr,                    false },
    { "DefaultDoesNotAskTheOwnWindow",         DefaultFilter,  "Liste de fen\xEAtre active", Visible, 0, false, nullptr,                    false },
    { "NoConditionListsACloakedWindow",        NoCondition,    "w",     Visible,             0,          true,   "w",                        false },
    { "NoConditionKeepsTheMaximizedWord",      NoCondition,    "w",     Visible | Maximized, 0,          true,   "w - Maximis\xE9",          false },
    { "OnlyInvisibleListsACloakedWindow",      OnlyInvisible,  "w",     Visible,             0,          true,   "w",                        true },
    { "OnlyInvisibleKeepsTheMinimizedWord",    OnlyInvisible,  "w",     Visible | Minimized, 0,          true,   "w - R\xE9" "duit",         true },
    { "OnlyInvisibleLeavesOutADrawnWindow",    OnlyInvisible,  "w",     Visible,             0,          false,  nullptr,                    true },
    { "OnlyInvisibleListsAHiddenWindowUnasked", OnlyInvisible, "w",     0,                   0,          false,  "w",                        false },
    { "OnlyInvisibleDoesNotAskAToolWindow",    OnlyInvisible,  "w",     Visible,             ToolWindow, true,   nullptr,                    false },
    { "OnlyPopupsListACloakedPopup",           OnlyPopups,     "w",     Visible | Popup,     0,          true,   "w",                        false },
    { "OnlyPopupsLeaveOutACloakedPlainWindow", OnlyPopups,     "w",     Visible,             0,          true,   nullptr,                    false },
    { "VisibleOrPopupListsACloakedPopup",      VisibleOrPopup, "w",     Visible | Popup,     0,          true,   "w",                        false },
    { "VisibleOrPopupLeavesOutACloakedWindow", VisibleOrPopup, "w",     Visible,             0,          true,   nullptr,                    true },
};

void PrintTo(const CloakCase& c, std::ostream* os) { *os << c.name; }

// Runs one window through one filter for each row, so the record of cloak queries holds nothing
// from other windows.
class CloakedWindowTest : public WindowListTest, public ::testing::WithParamInterface<CloakCase> {};

TEST_P(CloakedWindowTest, IsFilteredAsInvisibleAndLabelledByItsRealStyle)
{
    const CloakCase& c = GetParam();
    StyleFilter = c.filter;
    FakeWindow& w = AddWindow(c.title, c.style, c.exStyle);
    w.cloaked = c.cloaked;
    RefreshWindowList();
    std::vector<std::string> expected;
    if (c.label)
        expected.push_back(c.label);
    EXPECT_EQ(expected, ListTexts());
    // Expects either no query or exactly one, for the first window's handle; asking twice would
    // fail too.
    EXPECT_EQ(c.asked ? std::vector<WindowHandle>{ 0x100 } : std::vector<WindowHandle>{}, Desktop.cloakQueries);
}

INSTANTIATE_TEST_SUITE_P(Rows, CloakedWindowTest, ::testing::ValuesIn(CloakCases),
                         [](const ::testing::TestParamInfo<CloakCase>& info) { return std::string(info.param.name); });

// Under the default filter the cost falls on the windows that would be listed anyway, once each, in walk order.
TEST_F(WindowListTest, UnderTheDefaultFilterTheCloakIsAskedOnlyOfWindowsThatWouldBeListed)
{
    // Handles run from 0x100 here to 0x106 for "minimized". Every window but "drawn", "cloaked"
    // and "minimized" is refused for another reason, so those three, 0x101, 0x104 and 0x106, are
    // the ones asked.
    AddWindow("hidden", 0).cloaked = true;
    AddWindow("drawn");
    AddWindow("tool", Visible, ToolWindow).cloaked = true;
    AddWindow("").cloaked = true;
    // Asked like the drawn ones, since its style, title and extended style all pass; the answer
    // alone keeps it out of the list.
    AddWindow("cloaked").cloaked = true;
    AddWindow("Liste de fen\xEAtre active");
    AddWindow("minimized", Visible | Minimized);
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "drawn", "minimized - R\xE9" "duit" }), ListTexts());
    EXPECT_EQ((std::vector<WindowHandle>{ 0x101, 0x104, 0x106 }), Desktop.cloakQueries);
    // Seven windows less the hidden one. The untitled window and the own one are included, so
    // their extended style is read even though their title keeps them out.
    EXPECT_EQ(6, Desktop.longReads[LongExStyle]) << "every window but the hidden one can pass its style";
}

TEST_F(WindowListTest, EachRefreshAsksTheCloakAfresh)
{
    FakeWindow& w = AddWindow("suspended app");
    w.cloaked = true;
    RefreshWindowList();
    EXPECT_TRUE(Desktop.items.empty());
    // Changed between refreshes without touching the style or the title, so the new result can
    // come from nothing but a fresh query.
    Desktop.windows.front().cloaked = false;
    RefreshWindowList();
    EXPECT_EQ((std::vector<std::string>{ "suspended app" }), ListTexts());
    // Cloaked once more, to check the way back: a window already listed must leave the list again.
    Desktop.windows.front().cloaked = true;
    RefreshWindowList();
    EXPECT_TRUE(Desktop.items.empty());
}

// Only the filter sees the cloak: the information page and the popup's graying read the real style.
TEST_F(WindowListTest, AListedCloakedWindowShowsItsRealStyleOnTheInformationPageAndThePopup)
{
    // Adds up to 0x11070000, the value the information page must show below. The last three bits
    // are those that let a window be minimized, maximized and resized.
    const uint32_t style = Visible | Maximized | StyleMinimizeBox | StyleMaximizeBox | StyleThickFrame;
    AddWindow("store app", style).cloaked = true;
    // This filter is what gets the cloaked window listed although its real style has WS_VISIBLE;
    // the default one would leave nothing to open the popup for.
    StyleFilter = OnlyInvisible;
    RefreshWindowList();
    ASSERT_EQ((std::vector<std::string>{ "store app - Maximis\xE9" }), ListTexts());
    ShowPopupMenu();
    ASSERT_EQ(1, Desktop.popupShown);
    // The three commands must be enabled for a maximized window that has both boxes and a sizing
    // frame.
    for (int command : { 8, 9, 10 })
        EXPECT_TRUE(Desktop.popupItemEnabled[command]) << "popup command " << command;
    ShowInfoPage();
    EXPECT_EQ(0u, Desktop.pageText.find("Name = store app - Maximis\xE9\r\nStyle = 0x11070000\r\n")) << Desktop.pageText;
    // The line ends on both sides make this match a line of its own, not a part of a longer name.
    // It shows that the bit the filter disregarded is still reported.
    EXPECT_NE(std::string::npos, Desktop.pageText.find("\r\nWS_VISIBLE\r\n")) << Desktop.pageText;
}

}  // namespace
