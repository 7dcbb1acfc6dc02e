// Finding a window by typing: which labels a query finds, the folded form, the query's words and its editing.
#include <gtest/gtest.h>

#include "winlist/window_search.h"

namespace {

// The row's name becomes the last part of the test's name. It must be unique within its table and
// hold letters, digits and underscores only, or GoogleTest rejects it.
template <typename Row> std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// ---- which labels a query finds ----

struct SearchCase {
    // Also what PrintTo shows for the row when a test fails.
    const char* name;
    const char16_t* label;   // as listed: trimmed title and state word
    const char16_t* query;   // as typed
    bool found;
};

// A label is found when every query word lies somewhere in its folded text, each looked up on its
// own. So "inb" and "box" both match Inbox though they share the b, and a word typed twice needs
// only one place. The letters must stand together: "ibx" fails. The two emoji rows guard the
// comparison of pairs: U+1F389 and U+1F388 begin with the same half, D83C, and differ only in the
// second. A zero-width space is dropped and does not split, so "mail", U+200B, "inbox" searches
// for "mailinbox".
const SearchCase SearchCases[] = {
    /* name                                  label                            query                 found */
    { "AsciiCaseIgnored",                    u"Untitled - Notepad",           u"NOTEPAD",           true },
    { "AsciiCaseIgnoredInTheLabel",          u"README.TXT",                   u"readme",            true },
    { "WholeAlphabetCapitalsBySmall",        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ",   u"abcdefghijklmnopqrstuvwxyz", true },
    { "WholeAlphabetSmallByCapitals",        u"abcdefghijklmnopqrstuvwxyz",   u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true },
    { "ZoomFound",                           u"Zoom Meeting",                 u"zoom",              true },
    { "Latin1CaseIgnored",                   u"Þing",                         u"ÞING",              true },
    { "GreekCaseIgnored",                    u"ΑΘΗΝΑ",                        u"αθηνα",             true },
    { "CyrillicCaseIgnored",                 u"Москва",                       u"москва",            true },
    { "CyrillicCapitalsFound",               u"МОСКВА - Свернуто",            u"москва",            true },
    { "ArmenianCaseIgnored",                 u"ՀԱՅԱՍՏԱՆ",                     u"հայաստան",          true },
    { "PlainQueryFindsAccents",              u"Boîte de réception",           u"boite",             true },
    { "CapitalsFindAccentedSmallLetters",    u"écran",                        u"ECRAN",             true },
    { "SmallLettersFindAccentedCapitals",    u"ÉCRAN",                        u"ecran",             true },
    { "AccentedQueryFindsPlainLabel",        u"Ecran",                        u"écran",             true },
    { "DecomposedLabelFound",                u"e\u0301cran",                  u"écran",             true },
    { "DecomposedQueryFinds",                u"Écran",                        u"e\u0301cran",       true },
    { "LatinExtendedAFoldsAccentsAndStrokes",u"Łódź - Dvořák",                u"lodz dvorak",       true },
    { "CzechFound",                          u"Příliš žluťoučký kůň úpěl ďábelské ódy", u"PRILIS ZLUTOUCKY KUN UPEL DABELSKE ODY", true },
    { "PolishFound",                         u"Zażółć gęślą jaźń",            u"zazolc gesla jazn", true },
    { "CroatianFound",                       u"Ćevapčići u Đakovu, Šibenik, Žminj", u"cevapcici dakovu sibenik zminj", true },
    { "VietnameseFound",                     u"Tiếng Việt",                   u"TIENG VIET",        true },
    { "DottedCapitalIFindsI",                u"İstanbul",                     u"istanbul",          true },
    { "SharpSFoldsToSs",                     u"Straße",                       u"STRASSE",           true },
    { "OeLigatureFoldsToOe",                 u"Cœur",                         u"coeur",             true },
    { "GreekTonosIgnored",                   u"Αθήνα",                        u"ΑΘΗΝΑ",             true },
    { "GreekDialytikaIgnored",               u"Ευρωπαϊκή",                    u"ευρωπαικη",         true },
    { "GreekFinalSigmaIsSigma",              u"ΟΔΥΣΣΕΥΣ",                     u"οδυσσευς",          true },
    { "CyrillicYoFindsYe",                   u"Ёлка",                         u"елка",              true },
    { "FullwidthFoundAsAscii",               u"ＭＡＩＬ１",                     u"mail1",             true },
    { "WordsInAnyOrder",                     u"Inbox - Mail",                 u"mail inbox",        true },
    { "EveryWordNeeded",                     u"Inbox - Mail",                 u"mail outbox",       false },
    { "WordsMayOverlap",                     u"Inbox",                        u"inb box",           true },
    { "AWordTwice",                          u"Mail",                         u"mail mail",         true },
    { "SpacesAroundAndBetweenWords",         u"Inbox - Mail",                 u"  mail   inbox  ",  true },
    { "APieceInsideAWord",                   u"Document1 - Word",             u"cument",            true },
    { "NoFuzzyLettersInOrder",               u"Inbox - Mail",                 u"ibx",               false },
    { "NoLettersInAnyOrder",                 u"Inbox",                        u"xobni",             false },
    { "CjkPieceFound",                       u"東京都庁 - メモ帳",             u"京都",              true },
    { "CjkOutOfOrderNotFound",               u"東京",                         u"京東",              false },
    { "EmojiInLabelAndQuery",                u"Party \U0001F389 plan",        u"\U0001F389 party",  true },
    { "EmojiWithTheSameHighHalfNotFound",    u"Party \U0001F389 plan",        u"\U0001F388",        false },
    { "SoftHyphenInTheLabelIgnored",         u"Quarterly re\u00ADport",      u"report",            true },
    { "ZeroWidthSpaceInTheLabelIgnored",     u"Ma\u200Bil",                  u"mail",              true },
    { "DirectionMarksInTheLabelIgnored",     u"\u200EWhats\u200EApp",        u"whatsapp",          true },
    { "ZeroWidthJoinerInTheLabelIgnored",    u"zw\u200Dj",                   u"zwj",               true },
    { "WordJoinerAndBomIgnored",             u"\uFEFFMail\u2060box",         u"mailbox",           true },
    { "IgnorablesInTheQueryIgnored",         u"Mailbox",                      u"ma\u200Bi\u00ADl\u200Fbox", true },
    { "VariationSelectorInTheLabelIgnored",  u"I \u2764\uFE0FNY",            u"i \u2764ny",        true },
    { "VariationSelectorInTheQueryIgnored",  u"I \u2764NY",                  u"\u2764\uFE0Fny",    true },
    { "TagsBeyondTheBmpIgnored",             u"Team\U000E0020\U000E007FChat", u"teamchat",         true },
    { "IdeographicVariationIgnored",         u"\u845B\U000E0100\u98FE\u533A", u"\u845B\u98FE",      true },
    { "AnIgnorableDoesNotSplitWords",        u"Inbox - Mail",                 u"mail\u200Binbox",   false },
    { "IdeographicSpaceSplits",              u"Mail - Inbox",                 u"inbox\u3000mail",   true },
    { "NoBreakSpaceSplits",                  u"Mail - Inbox",                 u"inbox\u00A0mail",   true },
    { "FullwidthWordsAndSpace",              u"Mail - Inbox",                 u"ｍａｉｌ　ｉｎｂｏｘ", true },
    { "SpacesOnlyFindEverything",            u"Inbox - Mail",                 u"   ",               true },
    { "OtherSpacesOnlyFindEverything",       u"Inbox - Mail",                 u"\u3000\u00A0\u2009",  true },
    { "EmptyQueryFindsEverything",           u"Inbox - Mail",                 u"",                  true },
    { "EmptyQueryFindsAnEmptyLabel",         u"",                             u"",                  true },
    { "QueryLongerThanTheLabel",             u"Mail",                         u"mailbox",           false },
    { "StateWordFound",                      u"Inbox - Réduit",               u"reduit",            true },
    { "WordsOnBothSidesOfTheStateWord",      u"Inbox - Réduit",               u"inbox reduit",      true },
    { "TheDashIsAWordToo",                   u"Inbox - Réduit",               u"inbox - reduit",    true },
    { "AWordDoesNotBridgeTheStateSuffix",    u"Inbox - Réduit",               u"inbox-reduit",      false },
};

// Found by GoogleTest through the row's type. Without it a failed row would print as raw bytes,
// mostly pointers.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchMatch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchMatch, FindsTheLabelsThatHoldEveryWord)
{
    const SearchCase& c = GetParam();
    // Both sides must pass through the same folding. The label is folded here, while QueryWords
    // folds the query itself. A query of spaces gives no words at all, and with no words to miss,
    // every label is found, even an empty one.
    EXPECT_EQ(c.found, MatchesQueryWords(FoldForSearch(c.label), QueryWords(c.query)))
        << ::testing::PrintToString(std::u16string(c.label)) << " for " << ::testing::PrintToString(std::u16string(c.query));
}

INSTANTIATE_TEST_SUITE_P(Rows, SearchMatch, ::testing::ValuesIn(SearchCases), NameOf<SearchCase>);

// ---- the folded form ----

struct FoldCase {
    // Shown as the test's name, so the rows say which group of characters they cover.
    const char* name;
    const char16_t* text;
    // Compared unit by unit, so it must be written exactly as the folding leaves it. It can be
    // longer than the text, since ß becomes two letters.
    const char16_t* folded;
};

// Folding makes letters small, drops accents and strokes, turns every kind of space into the ASCII
// one and removes invisible characters. The neighbour rows hold the units just outside the removed
// ranges, so a range one too wide fails there. Some lengths change: seven ligatures give fourteen
// letters. In the row of halves, DB40 DC20 at the end is one invisible character and goes, while
// the DB40 before it has no partner and stays. The literals are split after \x escapes because a
// following b would be read as another hex digit.
const FoldCase FoldCases[] = {
    /* name                          text                          folded */
    { "AsciiToSmallLetters",         u"Inbox - MAIL [2]",          u"inbox - mail [2]" },
    { "AsciiAlphabetAndItsNeighbours", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ @[`{ abcdefghijklmnopqrstuvwxyz",
                                                                   u"abcdefghijklmnopqrstuvwxyz @[`{ abcdefghijklmnopqrstuvwxyz" },
    { "Latin1AccentsDropped",        u"ÀÉÎÕÜÇÑÝ àéîõüçñýÿ",        u"aeioucny aeioucnyy" },
    { "Latin1SymbolsKept",           u"×÷£©µ",                     u"×÷£©µ" },
    { "LettersWithoutAMarkKept",     u"ÐðÞþĸ",                     u"ððþþĸ" },
    { "CzechLetters",                u"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž", u"acdeeinorstuuyzacdeeinorstuuyz" },
    { "PolishLetters",               u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż",        u"acelnoszzacelnoszz" },
    { "CroatianLetters",             u"ČĆĐŠŽčćđšž",                u"ccdszccdsz" },
    { "CWithEveryMark",              u"ÇçĆćĈĉĊċČč",                u"cccccccccc" },
    { "StrokesDropped",              u"ØøĐđĦħŁłŦŧı",               u"ooddhhlltti" },
    { "LigaturesAsTwoLetters",       u"ÆæŒœßẞǢ",                   u"aeaeoeoessssae" },
    { "CombiningMarksDropped",       u"a\u0300\u0301\u036F!",      u"a!" },
    { "GreekTonosAndDialytika",      u"ΆΈΉΊΌΎΏΐΰϊϋ",                u"αεηιουωιυιυ" },
    { "GreekSigmas",                 u"Σσς",                       u"σσσ" },
    { "CyrillicBlock",               u"ЀЁЂЃЄЅІЇЈЉЊЋЌЍЎЏАЯЙ",       u"ееђгєѕііјљњћкиуџаяи" },
    { "CyrillicSupplementPairs",     u"ԀԂԮԯ",                      u"ԁԃԯԯ" },
    { "ArmenianCapitalsFirstAndLast",u"ԱՖ",                        u"աֆ" },
    { "VietnameseStackedMarks",      u"ẬậỆệỖỗỰựỸỹ",                u"aaeeoouuyy" },
    { "EverySpaceAsTheAsciiOne",     u"a\u0085b\u00A0c\u1680d\u2000e\u200Af\u2028g\u2029h\u202Fi\u205Fj\u3000k",
                                                                   u"a b c d e f g h i j k" },
    { "IgnorablesDropped",           u"a\u00AD\u034F\u061C\u115F\u1160\u17B4\u17B5\u180B\u180F\u200B\u200F\u202A\u202E"
                                     u"\u2060\u206F\u3164\uFE00\uFE0F\uFEFF\uFFA0\uFFF0\uFFF8b", u"ab" },
    { "NeighboursOfIgnorablesKept",  u"\u00AC\u00AE\u061B\u115E\u1161\u17B3\u17B6\u180A\u1810\u2010\u2070\u3163\u3165"
                                     u"\uFDFF\uFE10\uFEFE\uFF9F\uFFA1\uFFEF\uFFF9",
                                     u"\u00AC\u00AE\u061B\u115E\u1161\u17B3\u17B6\u180A\u1810\u2010\u2070\u3163\u3165"
                                     u"\uFDFF\uFE10\uFEFE\uFF9F\uFFA1\uFFEF\uFFF9" },
    { "IgnorablesBeyondTheBmpDroppedAsPairs", u"a\U0001BCA0\U0001BCA3\U0001D173\U0001D17A\U000E0000\U000E0020"
                                     u"\U000E0100\U000E0FFFb", u"ab" },
    { "NeighboursBeyondTheBmpKept",  u"\U0001BC9F\U0001BCA4\U0001D172\U0001D17B\U000DFFFF\U000E1000",
                                     u"\U0001BC9F\U0001BCA4\U0001D172\U0001D17B\U000DFFFF\U000E1000" },
    { "HalvesOfAnIgnorableKeptAlone", u"a\xDB40" u"b\xDC20" u"c\xDB40\xDB40\xDC20", u"a\xDB40" u"b\xDC20" u"c\xDB40" },
    { "FullwidthAscii",              u"！ＡＺａｚ０～",             u"!azaz0~" },
    { "CjkKept",                     u"東京都庁メモ帳한국어",       u"東京都庁メモ帳한국어" },
    { "SurrogatePairsKept",          u"\U0001F389\U0001D400\U00020BB7", u"\U0001F389\U0001D400\U00020BB7" },
    { "LoneSurrogatesKept",          u"a\xD83C" u"b\xDF89",        u"a\xD83C" u"b\xDF89" },
    { "BeyondTheBlocksKept",         u"ἀ\u2126ℵ€\uFFFF",           u"ἀ\u2126ℵ€\uFFFF" },
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class SearchFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(SearchFold, LowerCaseWithoutDiacritics)
{
    // Both sides are std::u16string, so this compares the text and not the pointers.
    EXPECT_EQ(std::u16string(GetParam().folded), FoldForSearch(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Rows, SearchFold, ::testing::ValuesIn(FoldCases), NameOf<FoldCase>);

// A folded text folds to itself: no row of the table leaves a capital or an accent behind, or reaches
// past its own code points into one that folds otherwise.
TEST(SearchFold, FoldingAFoldedUnitChangesNothing)
{
    // The counter is wider than a unit on purpose: a char16_t would wrap from FFFF to 0 and the
    // loop would never end. Each surrogate is folded here as a lone half, so pairs are covered by
    // the table above and not by this loop.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        // Can be empty, as for an accent alone, or two letters, as for ß. The second folding
        // therefore takes the whole result and not a single unit.
        const std::u16string once = FoldForSearch(std::u16string(1, char16_t(unit)));
        EXPECT_EQ(once, FoldForSearch(once)) << "U+" << std::hex << unsigned(unit);
    }
}

// ---- the query's words ----

struct WordsCase {
    // The rows hold strings and vectors instead of pointers, so words of any number can be listed
    // and compared directly.
    const char* name;
    std::u16string query;
    // In the order typed, each already folded. An empty word never belongs here, because it would
    // be found in every label.
    std::vector<std::u16string> words;
};

// The query is folded first and then split at spaces. In the IgnorablesLeftOut row the joiner
// between two spaces folds to nothing, so the result is "ab" and "c" with no empty word between
// them. A high half at the end of the query is waiting for its partner and is left out, even when
// it follows a word directly. Were it kept, the list would lose its matches for a moment each time
// an emoji is typed.
const WordsCase WordsCases[] = {
    /* name                          query                      words */
    { "EmptyQueryHasNone",           u"",                       {} },
    { "SpacesOnlyHaveNone",          u"    ",                   {} },
    { "OneWord",                     u"mail",                   { u"mail" } },
    { "SplitAtRunsOfSpaces",         u"  Mail   INBOX ",        { u"mail", u"inbox" } },
    { "WordsFolded",                 u"ÉCRAN Москва",           { u"ecran", u"москва" } },
    { "EverySpaceSplits",            u"a\u00A0b\u3000c\u2009d-e", { u"a", u"b", u"c", u"d-e" } },
    { "FullwidthWords",              u"ｍａｉｌ　ｉｎｂｏｘ",      { u"mail", u"inbox" } },
    { "IgnorablesLeftOut",           u"a\u200Bb\u00AD \u200D c", { u"ab", u"c" } },
    { "IgnorablesOnlyMakeNoWord",    u"\u200B \uFEFF\U000E0020", {} },
    { "APairIsPartOfItsWord",        u"\U0001F389x y",          { u"\U0001F389x", u"y" } },
    { "APendingHalfIsLeftOut",       u"ab \xD83C",              { u"ab" } },
    { "APendingHalfAfterAWord",      u"ab\xD83C",               { u"ab" } },
    { "OnlyMarksMakeNoWord",         u"\u0301 x",               { u"x" } },
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class SearchWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SearchWords, FoldedAndSplitAtSpaces)
{
    // Compares the number of words, their order and their text at once.
    EXPECT_EQ(GetParam().words, QueryWords(GetParam().query));
}

INSTANTIATE_TEST_SUITE_P(Rows, SearchWords, ::testing::ValuesIn(WordsCases), NameOf<WordsCase>);

// ---- the query as it shows ----

struct VisibleCase {
    const char* name;
    std::u16string query;
    // What is left once a high half waiting at the end is taken away.
    std::u16string visible;
};

// Unlike the query's words, the shown query is not folded: the space after "mail" stays, and so
// does a zero-width space. Only a high half at the very end is held back, and a completed pair is
// shown in full.
const VisibleCase VisibleCases[] = {
    /* name                         query                visible */
    { "Empty",                      u"",                 u"" },
    { "Typed",                      u"mail ",            u"mail " },
    { "APairShows",                 u"a\U0001F389",      u"a\U0001F389" },
    { "APendingHalfAlone",          u"\xD83C",           u"" },
    { "APendingHalfAfterTyping",    u"ab\xD83C",         u"ab" },
    { "InvisibleCharactersShow",    u"\u200B",           u"\u200B" },
};

void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.name; }

class SearchVisibleQuery : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(SearchVisibleQuery, LeavesOutAPendingHalfOnly)
{
    // Takes the raw query, the same string that AddTypedUnit builds up.
    EXPECT_EQ(GetParam().visible, VisibleQuery(GetParam().query));
}

INSTANTIATE_TEST_SUITE_P(Rows, SearchVisibleQuery, ::testing::ValuesIn(VisibleCases), NameOf<VisibleCase>);

// ---- editing the query ----

const char16_t Backspace = 0;   // in a row's steps: RemoveLastCharacter, not a typed unit

// One call on the query. The steps of a row run in turn on the same string, so each starts from
// what the one before it left, a waiting half included.
struct EditStep {
    char16_t unit;   // typed, or Backspace
    // True when the visible query changed. The first half of a pair gives false although it is
    // kept, and so does Backspace when it removes nothing but such a half.
    bool changed;    // what the call returns
};

struct EditCase {
    const char* name;
    // May hold a finished pair, but no row starts with a waiting half: those that need one type it
    // as a first step.
    std::u16string before;
    std::vector<EditStep> steps;
    // Compared with the whole string and not just its visible part, so a dropped half must really
    // be gone from the query.
    std::u16string after;
};

// The long queries are built when the program starts and are copied into the table below. They
// must stay above it, since objects in one file are initialized in the order they are written.
const std::u16string Full(MaxQueryCharacters, u'a');
// Leaves room for exactly one character, so the next one fits and the one after it is refused.
const std::u16string OneShort(MaxQueryCharacters - 1, u'a');
// 254 characters in 381 units: 127 pairs and 127 letters.
const std::u16string OneShortWithPairs = [] {
    std::u16string query;
    // Each turn adds one pair and one letter, which is two characters in three units. The row that
    // uses this needs it to be one character below MaxQueryCharacters, so the 127 has to be
    // changed by hand if that limit changes.
    for (int i = 0; i < 127; ++i)
        query += u"\U0001F389a";
    return query;
}();

// A high half is kept until the next unit arrives. DF89 after D83C completes U+1F389 and reports a
// change, while anything else drops the half first: a printable unit is then added, a control is
// not. The limit counts a pair as one character, and a pair that would pass it is refused whole,
// leaving no half behind. Pairs that make a noncharacter are refused too: D83F DFFE is U+1FFFE and
// is ignored, while D83F DFFD is U+1FFFD and is added. Backspace takes a waiting half together
// with the character before it.
const EditCase EditCases[] = {
    /* name                               before             steps: { unit, changed }, ...                 after */
    { "PrintableUnitsAdded",              u"",               { { u'a', true }, { u'B', true }, { u' ', true }, { u'é', true },
                                                               { u'\u00A0', true }, { u'Я', true }, { u'京', true } },
                                                                                                             u"aB é\u00A0Я京" },
    { "ControlsIgnored",                  u"ab",             { { 0x01, false }, { 0x08, false }, { 0x09, false }, { 0x0D, false },
                                                               { 0x1B, false }, { 0x1F, false }, { 0x7F, false },
                                                               { 0x80, false }, { 0x9F, false } },            u"ab" },
    { "PairAddedAsOne",                   u"a",              { { 0xD83C, false }, { 0xDF89, true } },        u"a\U0001F389" },
    { "NoncharactersIgnored",             u"ab",             { { 0xFFFE, false }, { 0xFFFF, false }, { 0xFDD0, false },
                                                               { 0xFDEF, false }, { 0xFDCF, true }, { 0xFDF0, true },
                                                               { 0xFFFD, true } },                           u"ab\uFDCF\uFDF0\uFFFD" },
    { "PlaneEndPairsIgnored",             u"a",              { { 0xD83F, false }, { 0xDFFE, false }, { 0xDBFF, false },
                                                               { 0xDFFF, false }, { 0xD83F, false }, { 0xDFFD, true },
                                                               { 0xD83E, false }, { 0xDFFF, true } },
                                                                                                             u"a\U0001FFFD\U0001FBFF" },
    { "NoncharacterDropsAPendingHalf",    u"a",              { { 0xD83C, false }, { 0xFFFF, false } },       u"a" },
    { "LoneLowSurrogateIgnored",          u"a",              { { 0xDF89, false } },                          u"a" },
    { "LowSurrogateAfterAPairIgnored",    u"\U0001F389",     { { 0xDF89, false } },                          u"\U0001F389" },
    { "HalfDroppedForAPrintableUnit",     u"a",              { { 0xD83C, false }, { u'b', true } },          u"ab" },
    { "HalfDroppedForAControl",           u"a",              { { 0xD83C, false }, { 0x0D, false } },         u"a" },
    { "HalfDroppedForAnotherHalf",        u"",               { { 0xD83C, false }, { 0xD83D, false }, { 0xDE00, true } },
                                                                                                             u"\U0001F600" },
    { "BackspaceRemovesTheLastUnit",      u"京都",           { { Backspace, true } },                        u"京" },
    { "BackspaceRemovesAPairAsOne",       u"a\U0001F389",    { { Backspace, true }, { Backspace, true } },   u"" },
    { "OneBackspaceRemovesAWholePair",    u"a\U0001F389",    { { Backspace, true } },                        u"a" },
    { "BackspaceRemovesAMarkAlone",       u"e\u0301",        { { Backspace, true } },                        u"e" },
    { "BackspaceOnEmptyChangesNothing",   u"",               { { Backspace, false } },                       u"" },
    { "BackspaceDropsAHalfAndACharacter", u"ab",             { { 0xD83C, false }, { Backspace, true } },     u"a" },
    { "BackspaceDropsAHalfAlone",         u"",               { { 0xD83C, false }, { Backspace, false } },    u"" },
    { "CapReached",                       OneShort,          { { u'b', true }, { u'c', false } },            OneShort + u"b" },
    { "CapCountsAPairAsOne",              OneShortWithPairs, { { u'b', true }, { u'c', false } },            OneShortWithPairs + u"b" },
    { "PairMakesTheLastCharacter",        OneShort,          { { 0xD83C, false }, { 0xDF89, true }, { u'c', false } },
                                                                                                             OneShort + u"\U0001F389" },
    { "PairPastTheCapIgnoredWhole",       Full,              { { 0xD83C, false }, { 0xDF89, false } },       Full },
    { "BackspaceAtTheCapMakesRoom",       Full,              { { Backspace, true }, { u'b', true } },        OneShort + u"b" },
};

// The rows hold long strings and step lists, so the name alone keeps a failure readable.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class SearchQueryEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(SearchQueryEdit, TypedUnitsAndBackspace)
{
    const EditCase& c = GetParam();
    // A copy, because both editing calls change the query in place and the row is const.
    std::u16string query = c.before;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const EditStep& step = c.steps[i];
        // The unit 0 stands for Backspace here, so no row can type a zero. A typed 0x08 still goes
        // to AddTypedUnit, which ignores it as a control.
        const bool changed = step.unit == Backspace ? RemoveLastCharacter(query) : AddTypedUnit(query, step.unit);
        // A wrong answer does not stop the row: the remaining steps still run, and the step number
        // tells which one differed.
        EXPECT_EQ(step.changed, changed) << "step " << i;
    }
    // Checked apart from the return values, since a call can report no change and still leave or
    // remove a waiting half.
    EXPECT_EQ(c.after, query);
}

INSTANTIATE_TEST_SUITE_P(Rows, SearchQueryEdit, ::testing::ValuesIn(EditCases), NameOf<EditCase>);

}  // namespace
