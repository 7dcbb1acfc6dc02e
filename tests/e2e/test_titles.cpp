// Titles in any script: the list and the information page show the characters of the title, and a
// program that reads the list as ANSI gets what the ANSI code page holds of it, as before.
#include "e2e.h"

#include "../expected_texts.h"

#include <cstdlib>

// The ANSI form of a text, and whether every character of it has one.
static std::string Ansi(const std::wstring& text, bool& fits)
{
    BOOL defaulted = FALSE;
    UINT codePage = GetACP();
    // UTF-7 and UTF-8 take no default character; the test code pages are 1252 and 932.
    int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, &defaulted);
    std::string ansi(length, '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), &ansi[0], length,
                        nullptr, &defaulted);
    fits = !defaulted;
    return ansi;
}

struct ScriptRow {
    const char* name;
    std::wstring title;
    int show;
    std::wstring label;   // as the list shows it
};

static void PrintTo(const ScriptRow& row, std::ostream* out) { *out << row.name; }

// Opens a fixture titled as the row says, starts the program, and checks its item read both ways.
static void CheckListedTitle(const ScriptRow& row)
{
    FixtureOptions options;
    options.unicodeTitle = row.title;
    options.show = row.show;
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, options));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    std::vector<ListItem> items = ListItems(list);
    std::vector<std::wstring> texts = ListTextsUtf16(list);
    int at = IndexOf(items, fixture.window);
    ASSERT_GE(at, 0) << Labels(items);
    ASSERT_EQ(texts.size(), items.size());
    EXPECT_EQ(Printable(texts[at]), Printable(row.label)) << "read as UTF-16";
    bool fits = false;
    std::string ansi = Ansi(row.label, fits);
    if (fits) {
        EXPECT_EQ(items[at].text, ansi) << "read as ANSI: the bytes of the title in the code page";
    }
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

static const std::wstring Emoji = L"\U0001F600";
static const std::wstring Minimized = Utf16(std::string(" - ") + ExpectedTexts[MinimizedWordText]);

static const ScriptRow ScriptRows[] = {
    /* name                     title                                                            show              label */
    { "Ascii",                  L"Plain title",                                                  SW_SHOWNORMAL,    L"Plain title" },
    { "WesternAccents",         L"  Bo\u00EEte de r\u00E9ception \u2014 caf\u00E9  ",            SW_SHOWNORMAL,    L"Bo\u00EEte de r\u00E9ception \u2014 caf\u00E9" },
    { "Japanese",               L"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2",                         SW_SHOWNORMAL,    L"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2" },
    { "CyrillicMinimized",      L"\u041F\u0440\u0438\u0432\u0435\u0442",                         SW_SHOWMINIMIZED, L"\u041F\u0440\u0438\u0432\u0435\u0442" + Minimized },
    { "Greek",                  L"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1",             SW_SHOWNORMAL,    L"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1" },
    { "EmojiPair",              L"Chat " + Emoji + L" room",                                     SW_SHOWNORMAL,    L"Chat " + Emoji + L" room" },
    { "UnsavedDocumentDot",     L"\u25CF notes.txt - Editor",                                    SW_SHOWNORMAL,    L"\u25CF notes.txt - Editor" },
    { "AllAtOnce",              L"\u25CF Slack \u2014 \u65E5\u672C\u8A9E \u041F\u0440\u0438\u0432\u0435\u0442 " + Emoji + L" caf\u00E9",
                                SW_SHOWNORMAL,
                                L"\u25CF Slack \u2014 \u65E5\u672C\u8A9E \u041F\u0440\u0438\u0432\u0435\u0442 " + Emoji + L" caf\u00E9" },
    // A title that leaves a right-to-left override or an isolate open: the label closes it before the word.
    { "OverrideLeftOpen",       L"Notes \u202Etiuq",                                             SW_SHOWMINIMIZED, L"Notes \u202Etiuq\u202C" + Minimized },
    { "IsolateLeftOpen",        L"Notes \u2067\u05E9\u05DC\u05D5\u05DD",                         SW_SHOWMINIMIZED,
                                L"Notes \u2067\u05E9\u05DC\u05D5\u05DD\u2069" + Minimized },
    { "PairCutAt255",           std::wstring(254, L'x') + Emoji,                                 SW_SHOWNORMAL,    std::wstring(254, L'x') },
    // Differs from the program's own title by one character that the code page lacks: not the program.
    { "OwnTitleButOneCharacter", Utf16(ExpectedTexts[TitleText]).substr(0, 22) + L"\u0113",      SW_SHOWNORMAL,
                                 Utf16(ExpectedTexts[TitleText]).substr(0, 22) + L"\u0113" },
};

class TitleScripts : public testing::TestWithParam<ScriptRow> {};

TEST_P(TitleScripts, TheListShowsTheTitlesCharacters) { CheckListedTitle(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Titles, TitleScripts, testing::ValuesIn(ScriptRows), RowName());

TEST(TitleScripts, TheInformationPageNamesTheWindowByTheSameLabel)
{
    const std::wstring title = L"\u041F\u0440\u0438\u0432\u0435\u0442 " + Emoji + L" \u65E5\u672C";
    FixtureOptions options;
    options.unicodeTitle = L"  " + title + L"  ";
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, options));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    ASSERT_TRUE(SelectWindow(program, fixture.window));
    ASSERT_TRUE(ChooseFromPopupMenu(program, PopupPosition(InfoCommand)));
    ASSERT_TRUE(WaitUntil([&] { return PageText(program).compare(0, 7, "Name = ") == 0; })) << "no information page";
    std::wstring page = PageTextUtf16(program);
    std::wstring firstLine = page.substr(0, page.find(L"\r\n"));
    EXPECT_EQ(Printable(firstLine), Printable(L"Name = " + title));
    // Every line after the label is ANSI text, read the same both ways.
    std::string ansiPage = PageText(program);
    EXPECT_EQ(Printable(page.substr(firstLine.size())), Printable(Utf16(ansiPage.substr(ansiPage.find("\r\n")))));
    char handle[40];
    std::snprintf(handle, sizeof handle, "\r\nhWnd = 0x%lX\r\n", static_cast<unsigned long>(HandleOf(fixture.window)));
    EXPECT_NE(ansiPage.find(handle), std::string::npos) << ansiPage;
    EXPECT_EQ(ansiPage.substr(ansiPage.size() - 17), "\r\nEscap to return");
}

// ---- a double-byte code page ----

// Run in a prefix of its own whose ANSI code page is 932 (E2E_CODEPAGE=932): Japanese titles fit the
// code page there, and a program that reads the list as ANSI gets their double-byte form.
static const ScriptRow DoubleByteRows[] = {
    /* name                 title                                          show              label */
    { "Japanese",           L"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2 - \u30A8\u30C7\u30A3\u30BF", SW_SHOWNORMAL,
                            L"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2 - \u30A8\u30C7\u30A3\u30BF" },
    { "HalfWidthKana",      L"\uFF83\uFF7D\uFF84",                         SW_SHOWNORMAL,    L"\uFF83\uFF7D\uFF84" },
    { "CyrillicInTheCodePage", L"\u041C\u043E\u0441\u043A\u0432\u0430",   SW_SHOWNORMAL,    L"\u041C\u043E\u0441\u043A\u0432\u0430" },
    { "AccentOutsideIt",    L"caf\u00E9 \u65E5\u672C",                     SW_SHOWNORMAL,    L"caf\u00E9 \u65E5\u672C" },
    { "EmojiOutsideIt",     L"\u65E5\u672C " + Emoji,                      SW_SHOWNORMAL,    L"\u65E5\u672C " + Emoji },
    { "CutInsideAPair",     std::wstring(127, L'\u65E5') + std::wstring(127, L'x') + Emoji, SW_SHOWNORMAL,
                            std::wstring(127, L'\u65E5') + std::wstring(127, L'x') },
};

class DoubleByteCodePage : public testing::TestWithParam<ScriptRow> {};

TEST_P(DoubleByteCodePage, TheListShowsTheTitlesCharacters)
{
    ASSERT_EQ(GetACP(), 932u) << "this suite runs in the code page 932 prefix (E2E_CODEPAGE=932)";
    CheckListedTitle(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Titles, DoubleByteCodePage, testing::ValuesIn(DoubleByteRows), RowName());

// A long parameter is quoted in the error box up to 40 characters, cut between characters: the
// double-byte form of a character is never split.
TEST(DoubleByteCodePage, AnErrorBoxQuotesALongParameterByCharacters)
{
    ASSERT_EQ(GetACP(), 932u) << "this suite runs in the code page 932 prefix (E2E_CODEPAGE=932)";
    bool fits = false;
    std::string combination = Ansi(std::wstring(60, L'\u65E5'), fits);
    ASSERT_TRUE(fits);
    Program program;
    ASSERT_TRUE(Launch(program, ResidentParameters(combination)));
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = ErrorBox(program)) != nullptr || !IsRunning(program); }) && box)
        << "no box titled \"Error\"";
    std::wstring text = Utf16(WindowText(GetDlgItem(box, 0xFFFF)));
    std::wstring quoted = L"The parameter \"Hotkey=" + std::wstring(33, L'\u65E5') + L"\u2026\" names no key combination.";
    EXPECT_EQ(Printable(text.substr(0, quoted.size())), Printable(quoted));
    ASSERT_TRUE(PressKey(box, VK_RETURN));
    EXPECT_TRUE(EndedCleanly(program));
}
