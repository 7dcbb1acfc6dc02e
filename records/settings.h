// The process-wide interface texts and window filter, written at start-up and read-only afterwards.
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

void LoadDefaultTexts();
void SetDefaultFilter();
