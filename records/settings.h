// The process-wide interface texts, window filter and resident key, written at start-up and read-only
// afterwards.
#pragma once
#include <cstdint>
#include <string>

// The twelve texts the user sees; never empty.
struct UiTextsRecord {
    std::string windowTitle;
    std::string switchButton;
    std::string cancelButton;
    std::string minimizeAllButton;
    std::string minimizeItem;
    std::string restoreItem;
    std::string maximizeItem;
    std::string closeItem;
    std::string refreshItem;
    std::string infoItem;
    std::string minimizedSuffix;
    std::string maximizedSuffix;
};
extern UiTextsRecord UiTexts;

// Four masks deciding which top-level windows are listed; a mask of 0 sets no condition.
struct StyleFilterRecord {
    uint32_t styleShown;     // listed only with one of these style bits
    uint32_t styleHidden;    // not listed with any of these style bits
    uint32_t exStyleShown;   // listed only with one of these extended style bits
    uint32_t exStyleHidden;  // not listed with any of these extended style bits
};
extern StyleFilterRecord StyleFilter;

// The command-line parameters as read, for the help page.
extern std::string parameterEcho;

// The resident mode's key, from the parameter Hotkey=Ctrl+Alt+W wherever it stands: with it the program
// stays after each use, hidden, until the key calls it up again. Beside it, Switch=OnRelease asks for the
// switch when the key's modifiers are let go. Of each label the last parameter counts.
struct HotkeyRecord {
    std::string parameter;         // the parameter that begins with Hotkey=, in any case; else empty
    uint32_t modifiers;            // HotkeyModifier bits
    int virtualKey;                // 0 when the parameter names no valid combination, or there is none
    std::string switchParameter;   // the parameter that begins with Switch=, in any case; else empty
    bool switchOnRelease;          // that parameter reads Switch=OnRelease, in any case
};
extern HotkeyRecord ResidentHotkey;

void LoadDefaultTexts();
void SetDefaultFilter();
bool ResidentMode();   // a valid resident key was given
// Switch=OnRelease takes effect in the resident mode only, and only with a key that has a modifier to let go.
bool SwitchesOnRelease();
