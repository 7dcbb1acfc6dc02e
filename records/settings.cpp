// Defaults of the interface texts and the window filter.
#include "records/settings.h"

#include "winlist/window_manager.h"

UiTextsRecord UiTexts;
StyleFilterRecord StyleFilter;
std::string parameterEcho;
HotkeyRecord ResidentHotkey;

// French defaults as Windows-1252 bytes; literals are split after each escape so no letter joins the hex digits.
static const struct {
    std::string UiTextsRecord::*field;
    const char* text;
} DefaultTexts[] = {
    /* field                                  default */
    { &UiTextsRecord::windowTitle,        "Liste de fen\xEA" "tre active" },
    { &UiTextsRecord::switchButton,       "Basculer vers (Entr\xE9" "e)" },
    { &UiTextsRecord::cancelButton,       "Annuler (Echap)" },
    { &UiTextsRecord::minimizeAllButton,  "Tout r\xE9" "duire" },
    { &UiTextsRecord::minimizeItem,       "R\xE9" "duire" },
    { &UiTextsRecord::restoreItem,        "Restaurer" },
    { &UiTextsRecord::maximizeItem,       "Maximiser" },
    { &UiTextsRecord::closeItem,          "Fermer" },
    { &UiTextsRecord::refreshItem,        "Actualiser" },
    { &UiTextsRecord::infoItem,           "Info" },
    { &UiTextsRecord::minimizedSuffix,    "R\xE9" "duit" },
    { &UiTextsRecord::maximizedSuffix,    "Maximis\xE9" },
};

void LoadDefaultTexts()
{
    for (const auto& row : DefaultTexts)
        UiTexts.*row.field = row.text;
}

void SetDefaultFilter()
{
    StyleFilter = { StyleVisible, 0, 0, ExStyleToolWindow };
}

bool ResidentMode() { return ResidentHotkey.virtualKey != 0; }

bool SwitchesOnRelease() { return ResidentMode() && ResidentHotkey.modifiers != 0 && ResidentHotkey.switchOnRelease; }
