// Splitting the command line, taking fields, reading numbers, and what a whole command line sets.
#include "tests/desktop_test.h"

#include "app/command_line.h"
#include "records/settings.h"
#include "tests/expected_help.h"
#include "tests/expected_texts.h"

namespace {

using Tokens = std::vector<std::string>;

// Pins down splitting rules that differ from the C runtime's. Only a space separates, so a tab
// stays inside its token. A quote opens a quoted token only at the token's start, and the closing
// quote ends it even without a space: "abc"def gives two tokens, while x"y"z stays one. A
// backslash escapes nothing, an unclosed quote runs to the end of the line, and a lone quote gives
// an empty token.
TEST(SplitCommandLine, TokensFollowTheProgramsOwnRules)
{
    const struct { const char* line; Tokens tokens; } cases[] = {
        { "",                               {} },
        { "prog",                           { "prog" } },
        { "prog a b",                       { "prog", "a", "b" } },
        { "  prog   a    b   ",             { "prog", "a", "b" } },
        { "prog \"a b\" c",                 { "prog", "a b", "c" } },
        { "prog \"abc\"def",                { "prog", "abc", "def" } },
        { "prog \"ab\"\"cd\"",              { "prog", "ab", "cd" } },
        { "prog \"\"",                      { "prog", "" } },
        { "prog \"\" x",                    { "prog", "", "x" } },
        { "prog \"\"\"\"",                  { "prog", "", "" } },
        { "prog \"",                        { "prog", "" } },
        { "prog x \"",                      { "prog", "x", "" } },
        { "prog \"open to the end",         { "prog", "open to the end" } },
        { "prog x\"y\"z",                   { "prog", "x\"y\"z" } },
        { "prog a\tb",                      { "prog", "a\tb" } },
        { "prog \ta",                       { "prog", "\ta" } },
        { "prog a\\\"b \"c\\\" d",          { "prog", "a\\\"b", "c\\", "d" } },
        { "\"C:\\Program Files\\b.exe\" x", { "C:\\Program Files\\b.exe", "x" } },
        { "C:\\Program Files\\b.exe x",     { "C:\\Program", "Files\\b.exe", "x" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, SplitCommandLine(c.line)) << "line [" << c.line << "]";
}

// Fields count from 1. A field past the last reads as empty, just like one left blank, so a caller
// cannot tell them apart. Spaces are kept, and neither colon nor comma separates.
TEST(GroupField, FieldsAreTakenExactlyBetweenSemicolons)
{
    const struct { const char* text; int n; const char* field; } cases[] = {
        { "a;b;c",             1, "a" },
        { "a;b;c",             3, "c" },
        { "a;b;c",             4, "" },
        { "a;;c",              2, "" },
        { ";b",                1, "" },
        { ";b",                2, "b" },
        { "a;",                2, "" },
        { ";;;",               4, "" },
        { "",                  1, "" },
        { "abc",               1, "abc" },
        { "abc",               2, "" },
        { " a ; B ",           1, " a " },
        { " a ; B ",           2, " B " },
        { "Close:Actualize;x", 1, "Close:Actualize" },
        { "1,2;3",             1, "1,2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.field, GroupField(c.text, c.n)) << "[" << c.text << "] field " << c.n;
}

// Leading spaces and tabs, one sign and a prefix, $ for hexadecimal or % for binary, may precede
// the digits; reading stops at the first character that is no digit of that base. So %102 reads
// binary 10 and gives 2, and 0x80 stops at the x and gives 0. Text without digits gives 0 and not
// an error. The value is kept modulo 2 to the 32nd: 4294967296 becomes 0, and -$10 becomes
// 0xFFFFFFF0.
TEST(ParseNumber, NumbersReadAsFarAsTheyGoAndWrapToTheLow32Bits)
{
    const struct { const char* text; uint32_t value; } cases[] = {
        { "128",                   128 },
        { "$80",                   128 },
        { "$fF",                   255 },
        { "%101",                  5 },
        { "%102",                  2 },
        { "0x80",                  0 },
        { "128abc",                128 },
        { "-1",                    0xFFFFFFFF },
        { "4294967295",            0xFFFFFFFF },
        { "4294967296",            0 },
        { "18446744073709551617",  1 },
        { "99999999999999999999",  1661992959 },
        { "-$10",                  0xFFFFFFF0 },
        { "+7",                    7 },
        { " \t -5",                0xFFFFFFFB },
        { "+-5",                   0 },
        { "--5",                   0 },
        { "   ",                   0 },
        { "",                      0 },
        { "$",                     0 },
        { "-",                     0 },
        { "$g1",                   0 },
        { "12 34",                 12 },
        { "\xFF" "1",              0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, ParseNumber(c.text)) << "[" << c.text << "]";
}

class ReadCommandLineTest : public DesktopTest {
protected:
    void Read(const std::string& line)
    {
        Desktop.commandLine = line;
        // Defaults go in before the command line is read, because a blank or absent field leaves
        // the value already there. Loaded afterwards, they would overwrite the parameters.
        LoadDefaultTexts();
        SetDefaultFilter();
        ReadCommandLine();
    }

    using Words = std::vector<std::string>;
    // The twelve texts in ExpectedText's order: the title, the buttons left to right, the popup's items
    // top to bottom, the state words.
    static Words Texts()
    {
        return { UiTexts.windowTitle, UiTexts.switchButton, UiTexts.minimizeAllButton, UiTexts.cancelButton,
                 UiTexts.minimizeItem, UiTexts.restoreItem, UiTexts.maximizeItem, UiTexts.closeItem,
                 UiTexts.refreshItem, UiTexts.infoItem, UiTexts.minimizedSuffix, UiTexts.maximizedSuffix };
    }
};

TEST_F(ReadCommandLineTest, WithoutParametersEverythingKeepsItsDefault)
{
    // The trailing spaces must not count as an empty parameter, which would fill the echo.
    Read("brindelle.exe   ");
    // Despite its name this copy holds what Read left; the reload below supplies the defaults that
    // it is compared with.
    UiTextsRecord defaults = UiTexts;
    LoadDefaultTexts();
    EXPECT_EQ(defaults.windowTitle, UiTexts.windowTitle);
    EXPECT_EQ(defaults.closeItem, UiTexts.closeItem);
    EXPECT_EQ(StyleVisible, StyleFilter.styleShown);
    EXPECT_EQ(ExStyleToolWindow, StyleFilter.exStyleHidden);
    EXPECT_EQ("", parameterEcho);
}

TEST_F(ReadCommandLineTest, ASingleParameterSetsTheTitleAndEchoesEveryLabel)
{
    Read("brindelle.exe Switcher");
    EXPECT_EQ("Switcher", UiTexts.windowTitle);
    // One parameter is enough for all five labels, blank where a group is absent, with a line
    // break between them and none after the last.
    EXPECT_EQ("Titre=Switcher\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=", parameterEcho);
    EXPECT_EQ(ExpectedTexts[SwitchText], UiTexts.switchButton);
}

// Line 14 of the help page typed as it stands, file name included.
TEST_F(ReadCommandLineTest, TheHelpPagesExampleTranslatesEveryCaptionIntoEnglish)
{
    Read(HelpExample());
    EXPECT_EQ(Texts(), Words({ "Brindelle", "Activate", "Minimize all", "Cancel", "Minimize", "Restore", "Maximize",
                               "Close", "Actualize", "Info", "Minimized", "Maximized" }));
}

TEST_F(ReadCommandLineTest, CaptionsLandByPositionAndAColonSeparatesNothing)
{
    // The button group's order is switch, cancel, minimize all, which is not the order of the
    // window or of Texts(). "Activate", the second field, therefore lands on the cancel button and
    // comes last of the three in the expectation.
    Read("Quorvane.exe \"Quorvane\" \"Cancel;Activate;Minimize all\" \"Minimized;Maximized\" "
         "\"Minimize;Restore;Maximize;Close:Actualize;Info\"");
    // The colon leaves the menu group with five fields: "Close:Actualize" is the fourth and "Info"
    // the fifth, which is the refresh item. The second "Info" is the info item's default, as no
    // sixth field was given.
    EXPECT_EQ(Texts(), Words({ "Quorvane", "Cancel", "Minimize all", "Activate", "Minimize", "Restore", "Maximize",
                               "Close:Actualize", "Info", "Info", "Minimized", "Maximized" }));
    EXPECT_EQ("Titre=Quorvane\r\nBoutton=Cancel;Activate;Minimize all\r\nStatus=Minimized;Maximized\r\n"
              "Menu=Minimize;Restore;Maximize;Close:Actualize;Info\r\nWindowsStyle=",
              parameterEcho);
}

TEST_F(ReadCommandLineTest, EmptyParametersAndFieldsKeepDefaultsWhileLaterGroupsApply)
{
    // Blank groups hold their place, so the later ones still land where they belong. The sixth
    // parameter changes nothing checked here and is missing from the echo.
    Read("b.exe \"\" \";;\" \";x\" \" ;;;;;six\" \"0;0;0;0\" ignored");
    EXPECT_EQ(ExpectedTexts[TitleText], UiTexts.windowTitle);
    EXPECT_EQ(ExpectedTexts[CancelText], UiTexts.cancelButton);
    EXPECT_EQ(ExpectedTexts[MinimizedWordText], UiTexts.minimizedSuffix);
    EXPECT_EQ("x", UiTexts.maximizedSuffix);
    EXPECT_EQ(" ", UiTexts.minimizeItem) << "a field of spaces is not empty";
    EXPECT_EQ(ExpectedTexts[RestoreItemText], UiTexts.restoreItem);
    EXPECT_EQ("six", UiTexts.infoItem);
    // The combined masks are zero only if each one is. Given zeros thus replace the defaults,
    // where blank fields would have kept them.
    EXPECT_EQ(0u, StyleFilter.styleShown | StyleFilter.styleHidden | StyleFilter.exStyleShown | StyleFilter.exStyleHidden);
    EXPECT_EQ("Titre=\r\nBoutton=;;\r\nStatus=;x\r\nMenu= ;;;;;six\r\nWindowsStyle=0;0;0;0", parameterEcho);
}

TEST_F(ReadCommandLineTest, TheFilterGroupReplacesOnlyTheMasksItGives)
{
    // The masks stand in the order style shown, style hidden, extended style shown, extended style
    // hidden. In the third row the blank last field keeps the default 0x80, and -1 sets every bit.
    // In the last row the space is not blank and reads as 0, 0x80 reads as 0 too, and the absent
    // fourth field keeps its default.
    const struct { const char* group; StyleFilterRecord filter; } cases[] = {
        { "268435456;0;0;128", { 0x10000000, 0, 0, 0x80 } },
        { ";;;0",              { 0x10000000, 0, 0, 0 } },
        { "$80;%101;-1;",      { 0x80, 5, 0xFFFFFFFF, 0x80 } },
        { " ;0x80",            { 0, 0, 0, 0x80 } },
    };
    for (const auto& c : cases) {
        // The rows share one test, so each has to start from cleared records.
        ResetDesktop();
        // The three empty parameters stand for buttons, state words and menu, which makes the
        // filter the fifth.
        Read(std::string("b.exe t \"\" \"\" \"\" \"") + c.group + "\"");
        EXPECT_EQ(c.filter.styleShown, StyleFilter.styleShown) << c.group;
        EXPECT_EQ(c.filter.styleHidden, StyleFilter.styleHidden) << c.group;
        EXPECT_EQ(c.filter.exStyleShown, StyleFilter.exStyleShown) << c.group;
        EXPECT_EQ(c.filter.exStyleHidden, StyleFilter.exStyleHidden) << c.group;
    }
}

TEST_F(ReadCommandLineTest, ATitleIsTakenWholeAndUnquotedWordsShiftTheGroups)
{
    // The quoted title keeps its semicolon and space. Without quotes the button group ends at
    // "Minimize", its third field, and "all" becomes the next group, the state words, whose first
    // field is the minimized one.
    Read("b.exe \"a;b c\" Cancel;Activate;Minimize all");
    EXPECT_EQ("a;b c", UiTexts.windowTitle);
    EXPECT_EQ("Minimize", UiTexts.minimizeAllButton);
    EXPECT_EQ("all", UiTexts.minimizedSuffix);
}

TEST_F(ReadCommandLineTest, AnUnquotedProgramPathWithSpacesGivesParameters)
{
    // The first token, up to the space, passes for the program's name, and the rest of the path
    // becomes the title.
    Read("C:\\Program Files\\brindelle.exe");
    EXPECT_EQ("Files\\brindelle.exe", UiTexts.windowTitle);
}

TEST_F(ReadCommandLineTest, ARecordOfAHugeCommandLineHoldsItWhole)
{
    // A title of 1,048,576 characters shows that neither the title nor the echo is cut to a fixed
    // length.
    std::string title(1 << 20, 'x');
    Read("b.exe " + title);
    EXPECT_EQ(title, UiTexts.windowTitle);
    EXPECT_EQ("Titre=" + title + "\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=", parameterEcho);
}

}  // namespace
