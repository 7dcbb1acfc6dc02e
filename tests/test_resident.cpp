// The resident mode's start: the key's parameter, its start hidden or its error boxes.
#include "tests/desktop_test.h"

#include "app/command_line.h"
#include "app/handlers.h"
#include "app/hotkey.h"
#include "app/startup.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"
#include "tests/expected_texts.h"

namespace {

using Log = std::vector<std::string>;

// Each row below combines these bits with |, so a modifier set compares equal whatever order the
// parameter named them in. The same values index the keyboard layouts further down.
const uint32_t Ctrl = ModifierCtrl, Alt = ModifierAlt, Shift = ModifierShift, Win = ModifierWin;

// Each row makes a round trip: the text is parsed, then the modifiers and key that came out are
// turned back into a name. The name has one fixed order, Ctrl, Alt, Shift, Win, then the key, so
// "win+shift+alt+ctrl+m" comes back as "Ctrl+Alt+Shift+Win+M". A function key may stand without a
// modifier, which gives 0 for the modifiers.
TEST(ParseHotkey, ModifiersAndOneKeyInAnyCaseAndOrder)
{
    const struct {
        const char* combination;
        uint32_t modifiers;
        // A Windows virtual-key code. For letters and digits it equals the uppercase ASCII
        // character, so 'w' and 'W' both give 'W'. Function keys run on from 0x70 for F1, which
        // makes F12 0x70 + 11 = 0x7B and F24 0x70 + 23 = 0x87.
        int key;
        const char* name;
    } cases[] = {
        /* combination               modifiers               key     named */
        { "Ctrl+Alt+W",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "ctrl+alt+w",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "CTRL+ALT+W",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "Alt+Ctrl+W",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "W+Alt+Ctrl",              Ctrl | Alt,             'W',    "Ctrl+Alt+W" },
        { "Ctrl+A",                  Ctrl,                   'A',    "Ctrl+A" },
        { "Alt+Z",                   Alt,                    'Z',    "Alt+Z" },
        { "Shift+K",                 Shift,                  'K',    "Shift+K" },
        { "Win+K",                   Win,                    'K',    "Win+K" },
        { "win+shift+alt+ctrl+m",    Ctrl | Alt | Shift | Win, 'M',  "Ctrl+Alt+Shift+Win+M" },
        { "Ctrl+0",                  Ctrl,                   '0',    "Ctrl+0" },
        { "Alt+9",                   Alt,                    '9',    "Alt+9" },
        { "Ctrl+Space",              Ctrl,                   0x20,   "Ctrl+Space" },
        { "sPACE+shift",             Shift,                  0x20,   "Shift+Space" },
        { "win+f12",                 Win,                    0x7B,   "Win+F12" },
        { "F1",                      0,                      0x70,   "F1" },
        { "f9",                      0,                      0x78,   "F9" },
        { "F10",                     0,                      0x79,   "F10" },
        { "F24",                     0,                      0x87,   "F24" },
        { "Shift+F24",               Shift,                  0x87,   "Shift+F24" },
    };
    for (const auto& c : cases) {
        // Both outputs start from a filler value. No row expects 99 as its key, so a parse that
        // returned true without writing the key would be caught.
        uint32_t modifiers = 99;
        int key = 99;
        EXPECT_TRUE(ParseHotkey(c.combination, modifiers, key)) << c.combination;
        EXPECT_EQ(c.modifiers, modifiers) << c.combination;
        EXPECT_EQ(c.key, key) << c.combination;
        // The name is built from the parsed values and not from the row's text, so this also
        // checks that HotkeyName and ParseHotkey agree on each key.
        EXPECT_EQ(c.name, HotkeyName(modifiers, key)) << c.combination;
    }
}

// A refused text must also set both outputs to 0. Key 0 is what the later tests take as "no
// combination", and resident mode is off with it.
TEST(ParseHotkey, AnythingElseNamesNoCombination)
{
    // F0 and F25 sit just outside the accepted range of F1 to F24, and F01 shows that a leading
    // zero is not read as F1. The \xE9 row is a byte above 127, which is negative where char is
    // signed, so a range check or table lookup on it has to cope with that.
    const char* const cases[] = {
        "",                  // nothing after Hotkey=
        "Ctrl+Alt",          // no key
        "Ctrl",
        "Ctrl+Alt+Q+W",      // two keys
        "F1+F2",
        "W",                 // a letter, a digit or Space alone
        "5",
        "Space",
        "Ctrl+Alt+Enter",    // unknown keys
        "Ctrl+F0",
        "Ctrl+F25",
        "Ctrl+F01",
        "Ctrl+WW",
        "Ctrl+\xE9",
        "Control+W",         // unknown modifier
        "Ctrl+Alt+W+",       // an empty part
        "+Ctrl+W",
        "Ctrl++W",
        "+",
        "Ctrl+Ctrl+W",       // a modifier twice
        "Ctrl+ W",           // spaces are not trimmed
        "Ctrl-Alt-W",        // joined by another sign
        "Ctrl+Alt+W\t",
    };
    for (const char* combination : cases) {
        // Here the filler matters for both values: the zeros expected below can only come from
        // ParseHotkey clearing them itself.
        uint32_t modifiers = 99;
        int key = 99;
        // The brackets make an empty combination, or one that ends in a tab, visible in the
        // failure message.
        EXPECT_FALSE(ParseHotkey(combination, modifiers, key)) << "[" << combination << "]";
        EXPECT_EQ(0u, modifiers) << "[" << combination << "]";
        EXPECT_EQ(0, key) << "[" << combination << "]";
    }
}

class ResidentTest : public DesktopTest {};

// ---- the extensions, wherever they stand ----

const char Groups[] = "Titre=T\r\nBoutton=B\r\nStatus=S\r\nMenu=M\r\nWindowsStyle=0";
// As soon as one group is given, even an empty one in quotes, the record has all five lines. With
// extensions alone it has none of them, as the row "AloneWithTheDefaultTexts" shows.
const char NoGroups[] = "Titre=\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=";

// One command line and the state expected once it has been read: the title, the recorded key and
// switch, and the text of the record.
struct ExtensionCase {
    const char* name;
    const char* parameters;      // after the program's path
    const char* title;           // null: the default
    // Kept as typed, label included, so "hOTKEY=ctrl+alt+w" is not normalised here. When the
    // parameter is repeated this is the last one, even if it names no combination.
    const char* hotkey;          // the Hotkey= parameter recorded
    // 0 when no combination was recognised. The test also derives the expected ResidentMode() from
    // it.
    int key;
    const char* switchParameter; // the Switch= parameter recorded
    bool onRelease;              // it reads Switch=OnRelease
    // Reading the option is not enough: it also needs a valid key with at least one modifier,
    // since there is otherwise nothing to let go of. "Hotkey=F9 Switch=OnRelease" therefore has
    // onRelease true and this false.
    bool switches;               // and takes effect
    // Lines are joined by \r\n with none at the end. Extensions keep the order they were given in,
    // and a repeated one is listed each time although only the last takes effect.
    std::string echo;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExtensionCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << c.name; }

// In "Hotkey=F9 T B Switch=OnRelease S M 0" the two extensions are lifted out, so T, B, S, M and 0
// still fill the five groups in order. With "Hotkey=F1 Hotkey=W" the later, invalid parameter
// replaces the valid one: the key is 0 and the program is not resident.
const ExtensionCase ExtensionCases[] = {
    /* name   parameters   title   hotkey recorded   key   switch recorded   on release  switches   echo */
    { "AfterTheFiveGroups", "T B S M 0 Hotkey=Ctrl+Alt+W", "T", "Hotkey=Ctrl+Alt+W", 'W', "", false, false,
      std::string(Groups) + "\r\nHotkey=Ctrl+Alt+W" },
    { "AloneWithTheDefaultTexts", "Hotkey=Ctrl+Alt+W", nullptr, "Hotkey=Ctrl+Alt+W", 'W', "", false, false,
      "Hotkey=Ctrl+Alt+W" },
    { "AfterTheTitle", "\"Window list\" Hotkey=Ctrl+Alt+W", "Window list", "Hotkey=Ctrl+Alt+W", 'W', "", false, false,
      "Titre=Window list\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=\r\nHotkey=Ctrl+Alt+W" },
    { "BeforeAndAmongTheGroups", "Hotkey=F9 T B Switch=OnRelease S M 0", "T", "Hotkey=F9", 0x78, "Switch=OnRelease",
      true, false, std::string(Groups) + "\r\nHotkey=F9\r\nSwitch=OnRelease" },
    { "AfterASixthGroupThatIsIgnored", "T B S M 0 x Hotkey=Ctrl+Alt+W", "T", "Hotkey=Ctrl+Alt+W", 'W', "", false, false,
      std::string(Groups) + "\r\nHotkey=Ctrl+Alt+W" },
    { "AfterEmptyGroups", "\"\" \"\" \"\" \"\" \"\" Hotkey=Win+F12", nullptr, "Hotkey=Win+F12", 0x7B, "", false, false,
      std::string(NoGroups) + "\r\nHotkey=Win+F12" },
    { "LabelsInAnyCase", "hOTKEY=ctrl+alt+w sWITCH=onrelease", nullptr, "hOTKEY=ctrl+alt+w", 'W',
      "sWITCH=onrelease", true, true, "hOTKEY=ctrl+alt+w\r\nsWITCH=onrelease" },
    { "Quoted", "\"Hotkey=Ctrl+Space\"", nullptr, "Hotkey=Ctrl+Space", 0x20, "", false, false, "Hotkey=Ctrl+Space" },
    { "TheLastHotkeyCounts", "Hotkey=Ctrl+Alt+W Hotkey=F1", nullptr, "Hotkey=F1", 0x70, "", false, false,
      "Hotkey=Ctrl+Alt+W\r\nHotkey=F1" },
    { "TheLastHotkeyCountsEvenWhenItNamesNothing", "Hotkey=F1 Hotkey=W", nullptr, "Hotkey=W", 0, "", false, false,
      "Hotkey=F1\r\nHotkey=W" },
    { "NothingAfterTheLabel", "Hotkey=", nullptr, "Hotkey=", 0, "", false, false, "Hotkey=" },
    { "ALabelWithoutItsSignIsAGroup", "Hotkey", "Hotkey", "", 0, "", false, false,
      "Titre=Hotkey\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=" },
    { "ALongerLabelIsAGroup", "Hotkeys=Ctrl+Alt+W Switches=OnRelease", "Hotkeys=Ctrl+Alt+W", "", 0, "", false, false,
      "Titre=Hotkeys=Ctrl+Alt+W\r\nBoutton=Switches=OnRelease\r\nStatus=\r\nMenu=\r\nWindowsStyle=" },
    { "ASpaceBeforeTheLabelIsAGroup", "\" Hotkey=F1\"", " Hotkey=F1", "", 0, "", false, false,
      "Titre= Hotkey=F1\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=" },
    { "SwitchOnReleaseWithAModifier", "Hotkey=Ctrl+Alt+W Switch=OnRelease", nullptr, "Hotkey=Ctrl+Alt+W", 'W',
      "Switch=OnRelease", true, true, "Hotkey=Ctrl+Alt+W\r\nSwitch=OnRelease" },
    { "SwitchOnReleaseBeforeTheKey", "Switch=OnRelease Hotkey=Win+F12", nullptr, "Hotkey=Win+F12", 0x7B,
      "Switch=OnRelease", true, true, "Switch=OnRelease\r\nHotkey=Win+F12" },
    { "SwitchOnReleaseWithAKeyAlone", "Hotkey=F9 Switch=OnRelease", nullptr, "Hotkey=F9", 0x78, "Switch=OnRelease",
      true, false, "Hotkey=F9\r\nSwitch=OnRelease" },
    { "SwitchOnReleaseWithoutTheKey", "Switch=OnRelease", nullptr, "", 0, "Switch=OnRelease", true, false,
      "Switch=OnRelease" },
    { "SwitchOnReleaseWithABadKey", "Hotkey=W Switch=OnRelease", nullptr, "Hotkey=W", 0, "Switch=OnRelease", true, false,
      "Hotkey=W\r\nSwitch=OnRelease" },
    { "AnUnknownSwitch", "Hotkey=Ctrl+Alt+W Switch=OnPress", nullptr, "Hotkey=Ctrl+Alt+W", 'W', "Switch=OnPress",
      false, false, "Hotkey=Ctrl+Alt+W\r\nSwitch=OnPress" },
    { "TheLastSwitchCounts", "Switch=OnRelease Hotkey=Alt+K Switch=", nullptr, "Hotkey=Alt+K", 'K', "Switch=", false,
      false, "Switch=OnRelease\r\nHotkey=Alt+K\r\nSwitch=" },
    { "NoParameters", "", nullptr, "", 0, "", false, false, "" },
};

// DesktopTest already brings in GoogleTest's Test class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ExtensionTest : public DesktopTest, public ::testing::WithParamInterface<ExtensionCase> {};

// A parameter that begins with Hotkey= or Switch= is read as such wherever it stands and takes no group's
// place; the record holds the groups given, then each extension on a line of its own.
TEST_P(ExtensionTest, IsReadWhereverItStandsAndRecordedAfterTheGroups)
{
    const ExtensionCase& c = GetParam();
    Desktop.commandLine = std::string("brindelle.exe ") + c.parameters;
    // The defaults go in before the command line is read, so that a title left out or given as ""
    // is still the default one afterwards.
    LoadDefaultTexts();
    SetDefaultFilter();
    ReadCommandLine();
    EXPECT_EQ(c.title ? c.title : ExpectedTexts[TitleText], UiTexts.windowTitle);
    EXPECT_EQ(c.hotkey, ResidentHotkey.parameter);
    EXPECT_EQ(c.key, ResidentHotkey.virtualKey);
    EXPECT_EQ(c.key != 0, ResidentMode());
    EXPECT_EQ(c.switchParameter, ResidentHotkey.switchParameter);
    EXPECT_EQ(c.onRelease, ResidentHotkey.switchOnRelease);
    EXPECT_EQ(c.switches, SwitchesOnRelease());
    EXPECT_EQ(c.echo, parameterEcho);
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, which is why the rows are named without spaces.
INSTANTIATE_TEST_SUITE_P(CommandLines, ExtensionTest, ::testing::ValuesIn(ExtensionCases),
                         [](const ::testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

TEST_F(ResidentTest, AResidentStartRegistersTheKeyAndWaitsHiddenWithoutWalking)
{
    AddWindow("editor");
    Desktop.commandLine = "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Win+F12";
    // This close request arrives while the window is still hidden. There it ends the program,
    // where a shown window would only be hidden.
    Desktop.events = { { EventClose, 0 } };
    RunProgram();
    EXPECT_TRUE(Desktop.mainWindowOpen);
    EXPECT_FALSE(Desktop.mainWindowShown);
    EXPECT_EQ(ModifierWin, Desktop.hotkeyModifiers);
    EXPECT_EQ(0x7B, Desktop.hotkeyKey);
    EXPECT_EQ(Log{}, Desktop.windowLog) << "nothing walked, shown or focused before the key";
    EXPECT_TRUE(AppState.listPageActive);
    // Handle 8 is the instance mutex. The whole sequence is compared, so a missing, repeated or
    // reordered step fails.
    EXPECT_EQ((Log{ "open", "create", "register hotkey", "unregister hotkey", "close 8" }), Desktop.handleLog)
        << "a close request ends for real: the key given back before the mutex";
    EXPECT_TRUE(Desktop.released);
    EXPECT_EQ(1, Desktop.exits);
}

// Each ends before anything is shown, the mutex given up before the box.
TEST_F(ResidentTest, AKeyThatNamesNoCombinationOrIsHeldElsewhereEndsWithItsErrorBox)
{
    // Bad parameters are refused before the window is created. A key held by another program is
    // only discovered by trying to register it, so that row alone logs "register hotkey". When
    // both parameters are wrong, the key's box is the one shown.
    const struct {
        const char* what;
        std::string parameter;
        bool taken;
        // A bad parameter is quoted as typed, while a key held elsewhere is given its normalised
        // name: "alt+ctrl+w" becomes "Ctrl+Alt+W". Quotes stop at 40 characters. "Hotkey=" has 7,
        // so 33 more fit whole; with 34 the first 40 are kept and \x85, the ellipsis in
        // Windows-1252, follows.
        std::string text;
        Log handles;
        // True just for the key held elsewhere: the window is created before the key is
        // registered, so it exists by the time registration fails, though it is never shown.
        bool windowOpened;
    } cases[] = {
        { "no combination", "hotkey=Ctrl+Alt", false, InvalidHotkeyBoxText("hotkey=Ctrl+Alt"),
          { "open", "create", "close 8", "error box" }, false },
        { "held elsewhere", "Hotkey=alt+ctrl+w", true, HotkeyInUseBoxText("Ctrl+Alt+W"),
          { "open", "create", "register hotkey", "close 8", "error box" }, true },
        { "unknown switch", "Hotkey=Ctrl+Alt+W switch=OnPress", false, InvalidSwitchBoxText("switch=OnPress"),
          { "open", "create", "close 8", "error box" }, false },
        { "unknown switch, no key", "Switch=Later", false, InvalidSwitchBoxText("Switch=Later"),
          { "open", "create", "close 8", "error box" }, false },
        { "the key's box before the switch's", "Switch=Later Hotkey=Ctrl", false, InvalidHotkeyBoxText("Hotkey=Ctrl"),
          { "open", "create", "close 8", "error box" }, false },
        { "forty characters quoted whole", "Hotkey=" + std::string(33, 'x'), false,
          InvalidHotkeyBoxText("Hotkey=" + std::string(33, 'x')), { "open", "create", "close 8", "error box" }, false },
        { "forty-one cut to forty and an ellipsis", "Hotkey=" + std::string(34, 'x'), false,
          InvalidHotkeyBoxText("Hotkey=" + std::string(33, 'x') + "\x85"), { "open", "create", "close 8", "error box" },
          false },
        { "a switch of a thousand", "Switch=" + std::string(1000, '+'), false,
          InvalidSwitchBoxText("Switch=" + std::string(33, '+') + "\x85"), { "open", "create", "close 8", "error box" },
          false },
    };
    for (const auto& c : cases) {
        // Each row runs the whole program, so the logs and the exit count must start afresh; the
        // count of 1 below would otherwise add up over the rows.
        ResetDesktop();
        AddWindow("editor");
        // The letters a to e fill the five groups, so the parameter under test comes after them.
        Desktop.commandLine = "brindelle.exe a b c d e " + c.parameter;
        Desktop.hotkeyTaken = c.taken;
        // A key press is left waiting on purpose. If the program reached its event loop despite
        // the error, the press would call the window up and leave entries in the window log.
        Desktop.events = { { EventHotkey, 0 } };
        RunProgram();
        EXPECT_EQ("Error", Desktop.errorTitle) << c.what;
        EXPECT_EQ(c.text, Desktop.errorText) << c.what;
        EXPECT_EQ(c.handles, Desktop.handleLog) << c.what;
        EXPECT_EQ(c.windowOpened, Desktop.mainWindowOpen) << c.what;
        EXPECT_FALSE(Desktop.mainWindowShown) << c.what;
        EXPECT_EQ(Log{}, Desktop.windowLog) << c.what << ": no event handled";
        EXPECT_TRUE(Desktop.released) << c.what;
        EXPECT_EQ(1, Desktop.exits) << c.what;
    }
}

// ---- combinations that would take a character ----

using Layout = std::map<std::pair<uint32_t, int>, std::u16string>;

// What some keys type, as the layouts' own tables give it; a key a layout types nothing with is absent.
const Layout UnitedStates = {
    { { Shift, 'K' }, u"K" }, { { Shift, '5' }, u"%" }, { { Shift, ' ' }, u" " }, { { Ctrl, 'K' }, u"\x0B" },
};
// Windows reports AltGr as Ctrl+Alt, so the characters typed with AltGr are listed under Ctrl |
// Alt. W has no entry, and Ctrl+Alt+W can therefore be registered with this layout.
const Layout German = {
    { { Shift, 'K' }, u"K" }, { { Shift, '7' }, u"/" },
    { { Ctrl | Alt, 'Q' }, u"@" }, { { Ctrl | Alt, 'E' }, u"\u20AC" }, { { Ctrl | Alt, 'M' }, u"\u00B5" },
    { { Ctrl | Alt, '7' }, u"{" }, { { Ctrl | Alt, '2' }, u"\u00B2" },
};
// A has one entry with Shift and one without, so the lookup has to use the full modifier set:
// Ctrl+Alt+Shift+A must report the capital letter and not the small one.
const Layout PolishProgrammers = {
    { { Ctrl | Alt, 'A' }, u"\u0105" }, { { Ctrl | Alt | Shift, 'A' }, u"\u0104" }, { { Ctrl | Alt, 'L' }, u"\u0142" },
};
// The same Ctrl+Alt+W that the United States, German and Polish rows register is refused here. A
// dead key counts as typing a character too.
const Layout Czech = {
    { { Ctrl | Alt, 'W' }, u"|" }, { { Ctrl | Alt, '1' }, u"~" },   // the tilde a dead key
};
// The box must name the character this layout types, U+041B, and not the Latin letter K that names
// the key.
const Layout Russian = { { { Shift, 'K' }, u"\u041B" } };
// Layouts of another make: one whose Ctrl+Alt gives Ctrl's control characters, one that types a pair.
const Layout ControlCharacters = { { { Ctrl | Alt, 'W' }, u"\x17" } };
// U+1F600 takes two UTF-16 units, so the character has to be handled as a string; reading one unit
// would cut the pair. The no-break space counts as a character although nothing is visible.
const Layout Emoji = { { { Ctrl | Alt, 'E' }, u"\U0001F600" }, { { Ctrl | Alt, ' ' }, u"\u00A0" } };
// With no entries at all, Shift+K is still refused and reported as K: Shift with a letter is taken
// to type that letter even when the layout gives no answer.
const Layout Silent = {};

struct TakenCase {
    const char* name;
    // Points at one of the constant layouts above, which live as long as the program, so copies of
    // the row stay valid.
    const Layout* layout;
    const char* parameter;
    // The normalised name, whatever the parameter's order and case: "shift+5" is named "Shift+5"
    // and "Win+Shift+K" is named "Shift+Win+K".
    const char* combination;     // as the box names it
    const char16_t* character;   // the character taken, or null: the key is registered
};

void PrintTo(const TakenCase& c, std::ostream* out) { *out << c.name; }

// Adding Win frees a combination: German Ctrl+Alt+Q types @ and is refused, while Ctrl+Alt+Win+Q
// is registered. Shift+F3 is registered as well, since a function key types nothing. The value
// 0x17 is a control character, below 0x20, and does not count as text.
const TakenCase TakenCases[] = {
    /* name                        layout              parameter                 named            taken */
    { "UsCtrlAltW",                &UnitedStates,      "Hotkey=Ctrl+Alt+W",      "Ctrl+Alt+W",     nullptr },
    { "UsShiftLetter",             &UnitedStates,      "Hotkey=Shift+K",         "Shift+K",        u"K" },
    { "UsShiftDigit",              &UnitedStates,      "Hotkey=shift+5",         "Shift+5",        u"%" },
    { "UsShiftSpace",              &UnitedStates,      "Hotkey=Space+Shift",     "Shift+Space",    u" " },
    { "UsShiftFKey",               &UnitedStates,      "Hotkey=Shift+F3",        "Shift+F3",       nullptr },
    { "UsCtrlShiftLetter",         &UnitedStates,      "Hotkey=Ctrl+Shift+K",    "Ctrl+Shift+K",   nullptr },
    { "UsWinShiftLetter",          &UnitedStates,      "Hotkey=Win+Shift+K",     "Shift+Win+K",    nullptr },
    { "GermanCtrlAltQ",            &German,            "Hotkey=Ctrl+Alt+Q",      "Ctrl+Alt+Q",     u"@" },
    { "GermanAltCtrlE",            &German,            "Hotkey=alt+ctrl+e",      "Ctrl+Alt+E",     u"\u20AC" },
    { "GermanCtrlAltDigit",        &German,            "Hotkey=Ctrl+Alt+7",      "Ctrl+Alt+7",     u"{" },
    { "GermanCtrlAltW",            &German,            "Hotkey=Ctrl+Alt+W",      "Ctrl+Alt+W",     nullptr },
    { "GermanCtrlAltWinQ",         &German,            "Hotkey=Ctrl+Alt+Win+Q",  "Ctrl+Alt+Win+Q", nullptr },
    { "GermanAltQ",                &German,            "Hotkey=Alt+Q",           "Alt+Q",          nullptr },
    { "GermanCtrlQ",               &German,            "Hotkey=Ctrl+Q",          "Ctrl+Q",         nullptr },
    { "GermanShiftDigit",          &German,            "Hotkey=Shift+7",         "Shift+7",        u"/" },
    { "PolishCtrlAltShiftA",       &PolishProgrammers, "Hotkey=Ctrl+Alt+Shift+A", "Ctrl+Alt+Shift+A", u"\u0104" },
    { "PolishCtrlAltL",            &PolishProgrammers, "Hotkey=Ctrl+Alt+L",      "Ctrl+Alt+L",     u"\u0142" },
    { "PolishCtrlAltW",            &PolishProgrammers, "Hotkey=Ctrl+Alt+W",      "Ctrl+Alt+W",     nullptr },
    { "CzechCtrlAltW",             &Czech,             "Hotkey=Ctrl+Alt+W",      "Ctrl+Alt+W",     u"|" },
    { "CzechDeadKey",              &Czech,             "Hotkey=Ctrl+Alt+1",      "Ctrl+Alt+1",     u"~" },
    { "RussianShiftLetter",        &Russian,           "Hotkey=Shift+K",         "Shift+K",        u"\u041B" },
    { "ShiftLetterTheLayoutSaysNothingOf", &Silent,    "Hotkey=Shift+K",         "Shift+K",        u"K" },
    { "ControlCharacterIsNoText",  &ControlCharacters, "Hotkey=Ctrl+Alt+W",      "Ctrl+Alt+W",     nullptr },
    { "APair",                     &Emoji,             "Hotkey=Ctrl+Alt+E",      "Ctrl+Alt+E",     u"\U0001F600" },
    { "ANoBreakSpace",             &Emoji,             "Hotkey=Ctrl+Alt+Space",  "Ctrl+Alt+Space", u"\u00A0" },
};

class CharacterTakenTest : public DesktopTest, public ::testing::WithParamInterface<TakenCase> {};

// Refused before anything is shown, as a parameter that names no combination; the box names the
// character and another combination. The layout is asked as it is at start.
TEST_P(CharacterTakenTest, ACombinationThatTypesACharacterIsRefused)
{
    const TakenCase& c = GetParam();
    AddWindow("editor");
    Desktop.keyTexts = *c.layout;
    Desktop.commandLine = std::string("brindelle.exe ") + c.parameter;
    // Needed by the rows whose key is registered: they wait hidden until this ends them. Refused
    // rows end before any event is handled.
    Desktop.events = { { EventClose, 0 } };
    RunProgram();
    // A row without a character expects a full, normal run: no error text, and the key registered
    // and later given back.
    if (!c.character) {
        EXPECT_EQ("", Desktop.errorText);
        EXPECT_EQ((Log{ "open", "create", "register hotkey", "unregister hotkey", "close 8" }), Desktop.handleLog);
        return;
    }
    const std::u16string character = c.character;
    EXPECT_EQ("Error", Desktop.errorTitle);
    // ResidentHotkey still holds the parsed modifiers after the refusal. The last argument says
    // whether Alt is among them: true for Ctrl+Alt+Q, false for Shift+K.
    EXPECT_EQ(TakesCharacterBoxText(c.combination, ToAnsi(character), (ResidentHotkey.modifiers & Alt) != 0),
              Desktop.errorText);
    // An ANSI code page may have no place for some of these characters, so the comparison above
    // could pass with a substitute. The UTF-16 text is searched for the exact character between
    // quotes.
    EXPECT_NE(std::u16string::npos, Desktop.errorTextUtf16.find(u"\"" + character + u"\""));
    // No "register hotkey" entry: the layout is consulted first, so a refused combination is never
    // taken from other programs, even briefly.
    EXPECT_EQ((Log{ "open", "create", "close 8", "error box" }), Desktop.handleLog);
    EXPECT_FALSE(Desktop.mainWindowOpen);
    EXPECT_EQ(1, Desktop.exits);
}

// The row's name ends the test's name, as in
// Layouts/CharacterTakenTest.ACombinationThatTypesACharacterIsRefused/GermanCtrlAltQ, so one
// layout's rows can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Layouts, CharacterTakenTest, ::testing::ValuesIn(TakenCases),
                         [](const ::testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.name); });

}  // namespace
