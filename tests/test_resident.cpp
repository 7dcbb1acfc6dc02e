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

const uint32_t Ctrl = ModifierCtrl, Alt = ModifierAlt, Shift = ModifierShift, Win = ModifierWin;

TEST(ParseHotkey, ModifiersAndOneKeyInAnyCaseAndOrder)
{
    const struct {
        const char* combination;
        uint32_t modifiers;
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
        uint32_t modifiers = 99;
        int key = 99;
        EXPECT_TRUE(ParseHotkey(c.combination, modifiers, key)) << c.combination;
        EXPECT_EQ(c.modifiers, modifiers) << c.combination;
        EXPECT_EQ(c.key, key) << c.combination;
        EXPECT_EQ(c.name, HotkeyName(modifiers, key)) << c.combination;
    }
}

TEST(ParseHotkey, AnythingElseNamesNoCombination)
{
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
        uint32_t modifiers = 99;
        int key = 99;
        EXPECT_FALSE(ParseHotkey(combination, modifiers, key)) << "[" << combination << "]";
        EXPECT_EQ(0u, modifiers) << "[" << combination << "]";
        EXPECT_EQ(0, key) << "[" << combination << "]";
    }
}

class ResidentTest : public DesktopTest {};

// Only the sixth parameter, and only when it begins with the label; the parameter record keeps its five
// groups whatever follows them.
TEST_F(ResidentTest, TheSixthParameterGivesTheKeyWhenItBeginsWithItsLabel)
{
    const std::string groups = "brindelle.exe T B S M 0 ";
    const struct {
        const char* sixthAndAfter;
        const char* parameter;
        int key;
    } cases[] = {
        /* sixth parameter and after        recorded parameter      key */
        { "Hotkey=Ctrl+Alt+W",              "Hotkey=Ctrl+Alt+W",    'W' },
        { "hOTKEY=ctrl+alt+w",              "hOTKEY=ctrl+alt+w",    'W' },
        { "\"Hotkey=Ctrl+Space\"",          "Hotkey=Ctrl+Space",    0x20 },
        { "Hotkey=Ctrl+Alt+W Hotkey=F1",    "Hotkey=Ctrl+Alt+W",    'W' },
        { "Hotkey=",                        "Hotkey=",              0 },
        { "Hotkey=W",                       "Hotkey=W",             0 },
        { "Hotkey",                         "",                     0 },
        { "Hotkeys=Ctrl+Alt+W",             "",                     0 },
        { "Key=Ctrl+Alt+W",                 "",                     0 },
        { " Hotkey=F1x",                    "Hotkey=F1x",           0 },
        { "x Hotkey=Ctrl+Alt+W",            "",                     0 },
        { "",                               "",                     0 },
    };
    for (const auto& c : cases) {
        ResetDesktop();
        Desktop.commandLine = groups + c.sixthAndAfter;
        LoadDefaultTexts();
        SetDefaultFilter();
        ReadCommandLine();
        EXPECT_EQ(c.parameter, ResidentHotkey.parameter) << c.sixthAndAfter;
        EXPECT_EQ(c.key, ResidentHotkey.virtualKey) << c.sixthAndAfter;
        EXPECT_EQ(c.key != 0, ResidentMode()) << c.sixthAndAfter;
        EXPECT_EQ("Titre=T\r\nBoutton=B\r\nStatus=S\r\nMenu=M\r\nWindowsStyle=0", parameterEcho) << c.sixthAndAfter;
    }
}

TEST_F(ResidentTest, AResidentStartRegistersTheKeyAndWaitsHiddenWithoutWalking)
{
    AddWindow("editor");
    Desktop.commandLine = "brindelle.exe \"\" \"\" \"\" \"\" \"\" Hotkey=Win+F12";
    Desktop.events = { { EventClose, 0 } };
    RunProgram();
    EXPECT_TRUE(Desktop.mainWindowOpen);
    EXPECT_FALSE(Desktop.mainWindowShown);
    EXPECT_EQ(ModifierWin, Desktop.hotkeyModifiers);
    EXPECT_EQ(0x7B, Desktop.hotkeyKey);
    EXPECT_EQ(Log{}, Desktop.windowLog) << "nothing walked, shown or focused before the key";
    EXPECT_TRUE(AppState.listPageActive);
    EXPECT_EQ((Log{ "open", "create", "register hotkey", "unregister hotkey", "close 8" }), Desktop.handleLog)
        << "a close request ends for real: the key given back before the mutex";
    EXPECT_TRUE(Desktop.released);
    EXPECT_EQ(1, Desktop.exits);
}

// Both end before anything is shown, the mutex given up before the box.
TEST_F(ResidentTest, AKeyThatNamesNoCombinationOrIsHeldElsewhereEndsWithItsErrorBox)
{
    const struct {
        const char* what;
        const char* parameter;
        bool taken;
        std::string text;
        Log handles;
        bool windowOpened;
    } cases[] = {
        { "no combination", "hotkey=Ctrl+Alt", false, InvalidHotkeyBoxText("hotkey=Ctrl+Alt"),
          { "open", "create", "close 8", "error box" }, false },
        { "held elsewhere", "Hotkey=alt+ctrl+w", true, HotkeyInUseBoxText("Ctrl+Alt+W"),
          { "open", "create", "register hotkey", "close 8", "error box" }, true },
    };
    for (const auto& c : cases) {
        ResetDesktop();
        AddWindow("editor");
        Desktop.commandLine = std::string("brindelle.exe a b c d e ") + c.parameter;
        Desktop.hotkeyTaken = c.taken;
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

}  // namespace
