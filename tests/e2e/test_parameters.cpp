// Command-line parameters as the real program reads them: texts, captions and the filter.
#include "e2e.h"

#include "../expected_help.h"
#include "../expected_texts.h"

// ---- what the program shows of its texts ----

// Opens the popup menu with Shift+F10 and reads its six captions; Escape closes it again.
static testing::AssertionResult ReadMenuCaptions(Program& program, std::vector<std::string>& captions)
{
    captions.clear();
    HWND menu = nullptr;
    testing::AssertionResult opened = OpenPopupMenu(program, menu);
    if (!opened)
        return opened;
    std::vector<MenuItem> items;
    bool read = ReadPopupMenu(menu, items);
    SendKey(VK_ESCAPE);
    if (!WaitUntil([&] { return !VisiblePopupMenu(program.info.dwProcessId); }))
        return testing::AssertionFailure() << "the popup menu stayed open after Escape";
    if (!read)
        return testing::AssertionFailure() << "the probe DLL did not answer";
    for (const auto& item : items)
        captions.push_back(item.text);
    return testing::AssertionSuccess();
}

static std::string LabelOf(const std::vector<ListItem>& items, HWND window)
{
    int at = IndexOf(items, window);
    return at < 0 ? "(not listed)" : items[at].text;
}

struct TextCase {
    const char* name;
    std::string parameters;
    const char* texts[TextCount];   // in ExpectedText's order, the refresh item without its key; null: the default
};

static void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }

class Parameters : public testing::TestWithParam<TextCase> {};

// The program started with the row's parameters shows its texts.
TEST_P(Parameters, TitleCaptionsAndStateWordsFollowTheGroups)
{
    const TextCase& row = GetParam();
    SCOPED_TRACE(std::string("parameters [") + row.parameters + "]");
    // A minimized and a maximized window show the state words; an ordinary one keeps the list non-empty
    // and is selected first, so that the popup menu opens.
    Fixture maximized, minimized, plain;
    FixtureOptions options;
    options.title = "Fixture maximized";
    options.show = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(OpenFixture(maximized, options));
    options.title = "Fixture minimized";
    options.show = SW_SHOWMINIMIZED;
    ASSERT_TRUE(OpenFixture(minimized, options));
    ASSERT_TRUE(OpenFixture(plain, { "Fixture plain" }));

    std::string expected[TextCount];
    for (int i = 0; i < TextCount; i++)
        expected[i] = row.texts[i] ? row.texts[i] : ExpectedTexts[i];

    Program program;
    ASSERT_TRUE(LaunchReady(program, row.parameters));
    EXPECT_EQ(WindowText(program.main), expected[TitleText]) << TextNames[TitleText];
    EXPECT_EQ(WindowText(Control(program, SwitchId)), expected[SwitchText]) << TextNames[SwitchText];
    EXPECT_EQ(WindowText(Control(program, MinimizeAllId)), expected[MinimizeAllText]) << TextNames[MinimizeAllText];
    EXPECT_EQ(WindowText(Control(program, CancelId)), expected[CancelText]) << TextNames[CancelText];

    std::vector<ListItem> items = ListItems(Control(program, ListId));
    EXPECT_EQ(LabelOf(items, minimized.window), StateLabel("Fixture minimized", expected[MinimizedWordText]));
    EXPECT_EQ(LabelOf(items, maximized.window), StateLabel("Fixture maximized", expected[MaximizedWordText]));
    EXPECT_EQ(LabelOf(items, plain.window), "Fixture plain");
    // The program leaves out the window that bears its title, whatever the title is.
    for (const auto& item : items)
        EXPECT_NE(item.data, HandleOf(program.main)) << "the program lists its own window as [" << item.text << "]";

    std::vector<std::string> captions;
    ASSERT_TRUE(MoveMouse(CentreOf(program.main)));
    ASSERT_TRUE(ReadMenuCaptions(program, captions));
    ASSERT_EQ(captions.size(), static_cast<size_t>(PopupItemCount));
    for (int i = 0; i < PopupItemCount; i++) {
        int item = MinimizeItemText + i;
        EXPECT_EQ(captions[i], PopupCaption(item, expected[item])) << TextNames[item];
    }
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

static const TextCase TextCases[] = {
    /* name   parameters
         title, switch, minimize all, cancel,  minimize, restore, maximize, close, refresh, info,  minimized, maximized */
    // The help page's English example, its groups as the help text gives them after the file name.
    { "HelpPageExample", HelpExampleGroups(),
      { "Brindelle", "Activate", "Minimize all", "Cancel",
        "Minimize", "Restore", "Maximize", "Close", "Actualize", "Info", "Minimized", "Maximized" } },
    // The captions land by position, read as switch, cancel, minimize all, whatever they say; a colon
    // separates nothing, so the menu group has five fields and the info item keeps its default.
    { "ByPositionAndNotByColons",
      "\"Quorvane\" \"Cancel;Activate;Minimize all\" \"Minimized;Maximized\" "
      "\"Minimize;Restore;Maximize;Close:Actualize;Info\"",
      { "Quorvane", "Cancel", "Minimize all", "Activate",
        "Minimize", "Restore", "Maximize", "Close:Actualize", "Info", nullptr, "Minimized", "Maximized" } },
    { "EmptyParameterKeepsTheDefaults", "\"\"",
      { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    // The title is not split; groups of semicolons alone change nothing.
    { "OnlySemicolons", "\";;;\" \";;;;\" \";;;\" \";;;;;;;;\" \";;;;\"",
      { ";;;", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    { "EmptyFieldsKeepTheirDefaults", "\"\" \";Retour\" \";Agrandie\" \";;;;Recharger;\"",
      { nullptr, nullptr, nullptr, "Retour", nullptr, nullptr, nullptr, nullptr, "Recharger", nullptr, nullptr,
        "Agrandie" } },
    { "FieldOfSpacesIsUsed", "\"\" \"  ; \"",
      { nullptr, "  ", nullptr, " ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    // Each unquoted word is a parameter of its own and shifts the groups after it.
    { "UnquotedWordsShiftTheGroups", "Mon titre \"Bas;Haut\"",
      { "Mon", "titre", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Bas", "Haut" } },
    { "LettersAfterAClosingQuoteAreTheNextParameter", "\"Ab\"cd;ef",
      { "Ab", "cd", nullptr, "ef", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    { "DoubledQuotesEndAndOpenAParameter", "\"T1\"\"B1;B2\"",
      { "T1", "B1", nullptr, "B2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    { "BackslashEscapesNothing", "\"C:\\dir\\\" \"x;y\"",
      { "C:\\dir\\", "x", nullptr, "y", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    { "QuoteInsideAWordIsKept", "ab\"cd \"x\"",
      { "ab\"cd", "x", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    { "TabIsNoSeparator", "Tab\tTitre \";Annuler\tEchap\"",
      { "Tab\tTitre", nullptr, nullptr, "Annuler\tEchap", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr } },
    { "LoneQuoteAtTheEnd", "Titre \"",
      { "Titre", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } },
    { "WindowsCodePageBytes", "\"Fen\xEAtre \xE9\xE8\" \"\" \"R\xE9" "duite;Agrandie\"",
      { "Fen\xEAtre \xE9\xE8", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        "R\xE9" "duite", "Agrandie" } },
};

INSTANTIATE_TEST_SUITE_P(Groups, Parameters, testing::ValuesIn(TextCases), RowName());

// ---- the parameters as read, through the help page's record ----


static std::string Record(const char* title, const char* buttons, const char* status, const char* menu,
                          const char* styles)
{
    return std::string("Titre=") + title + "\r\nBoutton=" + buttons + "\r\nStatus=" + status + "\r\nMenu=" + menu +
           "\r\nWindowsStyle=" + styles;
}

// Whole command lines as the system hands them over, program path included.
struct CommandLineCase {
    const char* name;
    const char* commandLine;
    std::string record;
    const char* title;   // null: the default
};

static const CommandLineCase CommandLineCases[] = {
    /* name   command line   record   title */
    { "UnquotedPathWithSpaces", "C:\\Program Files\\Brindelle\\brindelle.exe Titre",
      Record("Files\\Brindelle\\brindelle.exe", "Titre", "", "", ""), "Files\\Brindelle\\brindelle.exe" },
    { "UnquotedPath", "C:\\brindelle.exe Titre", Record("Titre", "", "", "", ""), "Titre" },
    { "ParameterRightAfterTheQuotedPath", "\"C:\\Program Files\\brindelle.exe\"Titre", Record("Titre", "", "", "", ""),
      "Titre" },
    { "SpacesAroundAndAtTheEnd", "   \"C:\\brindelle.exe\"    Titre    ", Record("Titre", "", "", "", ""), "Titre" },
    { "PathAndTrailingSpacesOnly", "\"C:\\brindelle.exe\"     ", "", nullptr },
    { "LoneQuoteIsAnEmptyParameter", "C:\\brindelle.exe \"", Record("", "", "", "", ""), nullptr },
    { "EmptyPairsKeepTheirPlaces", "C:\\brindelle.exe \"\" \"\" \"\" \"\" \"0;0\"", Record("", "", "", "", "0;0"),
      nullptr },
    { "AfterTheFifthIgnored", "C:\\brindelle.exe a b c d e f g", Record("a", "b", "c", "d", "e"), "a" },
    { "ParameterKeptWhole", "C:\\brindelle.exe \"x ; y\" \"\t;\\\"\"z", Record("x ; y", "\t;\\", "z", "", ""),
      "x ; y" },
    // An extension takes no group's place, wherever it stands, and is recorded as given after the groups.
    { "ExtensionBeforeTheTitle", "C:\\brindelle.exe Switch=OnRelease Titre",
      Record("Titre", "", "", "", "") + "\r\nSwitch=OnRelease", "Titre" },
    { "ExtensionAlone", "C:\\brindelle.exe sWITCH=onrelease", "sWITCH=onrelease", nullptr },
    { "ExtensionsAfterASixthGroup", "C:\\brindelle.exe a b c Switch=OnRelease d e f \"switch=OnRelease\"",
      Record("a", "b", "c", "d", "e") + "\r\nSwitch=OnRelease\r\nswitch=OnRelease", "a" },
};

static void PrintTo(const CommandLineCase& row, std::ostream* out) { *out << row.name; }

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, IsSplitByTheProgramsOwnRules)
{
    const CommandLineCase& row = GetParam();
    SCOPED_TRACE(std::string("command line [") + row.commandLine + "]");
    Program program;
    LaunchOptions options;
    options.commandLine = row.commandLine;
    ASSERT_TRUE(LaunchReady(program, options));
    EXPECT_EQ(WindowText(program.main), row.title ? row.title : ExpectedTexts[TitleText]);
    std::string record;
    ASSERT_TRUE(ReadParameterRecord(program, record));
    EXPECT_EQ(record, row.record);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLine, testing::ValuesIn(CommandLineCases), RowName());

// ---- the fifth group: which windows are listed ----

struct FilterCase {
    const char* name;
    const char* filter;       // the fifth group
    bool listed[FilterFixtureCount];
};

static const FilterCase FilterCases[] = {
    /* name                          filter                          plain  hidden tool   minimized */
    { "Default",                     nullptr,                        { true,  false, false, true } },
    { "DefaultsRestated",            "268435456;0;0;128",            { true,  false, false, true } },
    // styleShown = WS_VISIBLE | WS_MINIMIZE: a window with either bit passes, not only one with both.
    { "ShownMaskWantsAnyOfItsBits",  "805306368",                    { true,  false, false, true } },
    { "NoCondition",                 "0;0;0;0",                      { true,  true,  true,  true } },
    { "ToolWindowsToo",              ";;;0",                         { true,  false, true,  true } },
    { "OnlyToolWindows",             ";;$80;0",                      { false, false, true,  false } },
    // styleHidden = WS_MINIMIZE in each number form, and forms that read as 0.
    { "HiddenMinimizedInDecimal",    ";536870912",                   { true,  false, false, false } },
    { "HiddenMinimizedInHex",        ";$20000000",                   { true,  false, false, false } },
    { "HiddenMinimizedInBinary",     ";%100000000000000000000000000000", { true, false, false, false } },
    { "TrailingLettersIgnored",      ";536870912abc",                { true,  false, false, false } },
    { "CPrefixReadsAsZero",          ";0x20000000",                  { true,  false, false, true } },
    { "SpacesReadAsZero",            ";   ",                         { true,  false, false, true } },
    // A shown mask that is no number reads as 0, which sets no condition: hidden windows are listed.
    { "LettersReadAsZero",           "abc",                          { true,  true,  false, true } },
    { "WrapsToZero",                 ";4294967296",                  { true,  false, false, true } },
    { "MinusOneHidesEverything",     ";-1",                          { false, false, false, false } },
};

static void PrintTo(const FilterCase& row, std::ostream* out) { *out << row.name; }

class FifthGroup : public testing::TestWithParam<FilterCase> {};

TEST_P(FifthGroup, DecidesWhichWindowsAreListed)
{
    const FilterCase& row = GetParam();
    SCOPED_TRACE(std::string("fifth group [") + (row.filter ? row.filter : "none: no parameters") + "]");
    Fixture fixtures[FilterFixtureCount];
    ASSERT_TRUE(OpenFilterFixtures(fixtures));
    Program program;
    ASSERT_TRUE(LaunchReady(program, FilterParameters(row.filter)));
    ExpectListed(ListItems(Control(program, ListId)), fixtures, row.listed);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Filters, FifthGroup, testing::ValuesIn(FilterCases), RowName());

// ---- hostile command lines ----

static std::string Repeated(const std::string& piece, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; i++)
        text += piece;
    return text;
}

static const std::string LongTitle = Repeated("Titre tr\xE8s long ", 1000);   // 16000 bytes

struct HostileCase {
    const char* name;
    std::string parameters;
    std::string title;
};

static const HostileCase HostileCases[] = {
    /* name                   parameters                                              title */
    { "VeryLongParameters",   "\"" + LongTitle + "\" \"" + Repeated("B", 5000) + ";;" + Repeated("M", 5000) + "\"",
                              LongTitle },
    { "OnlyQuotes",           "\"\"\"\"\"\"\"\"\"",                                    ExpectedTexts[TitleText] },
    { "OnlySemicolonsUnquoted", ";;;;;;;; ;;;; ;; ;;;;;;;;;; ;;;;;;",                 ";;;;;;;;" },
    { "LoneQuoteAfterGroups", "\"\" \";;\" \";\" \"",                                   ExpectedTexts[TitleText] },
    { "ControlAndHighBytes",  "\"\x01\x7F\xFF\" \"\x1B;\x80\"",                         "\x01\x7F\xFF" },
};

static void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

class HostileParameters : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileParameters, StartWithNoEmptyText)
{
    const HostileCase& row = GetParam();
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture under hostile parameters" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program, row.parameters));
    EXPECT_EQ(WindowText(program.main), row.title);
    for (int id : { SwitchId, MinimizeAllId, CancelId })
        EXPECT_FALSE(WindowText(Control(program, id)).empty()) << "button " << id << " has no caption";
    std::vector<std::string> captions;
    ASSERT_TRUE(MoveMouse(CentreOf(program.main)));
    ASSERT_TRUE(ReadMenuCaptions(program, captions));
    ASSERT_EQ(captions.size(), static_cast<size_t>(PopupItemCount));
    for (size_t i = 0; i < captions.size(); i++)
        EXPECT_FALSE(captions[i].empty()) << "popup item " << i + 1 << " has no caption";
    const std::string& refresh = captions[RefreshItemText - MinimizeItemText];
    EXPECT_NE(refresh.find(RefreshKey), std::string::npos) << "[" << refresh << "]";
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Launches, HostileParameters, testing::ValuesIn(HostileCases), RowName());
