// Default interface texts and filter masks.
#include "tests/desktop_test.h"

#include "app/settings.h"

using SettingsTest = DesktopTest;

TEST_F(SettingsTest, DefaultTextsAreTheFrenchWindows1252Bytes)
{
    LoadDefaultTexts();
    const struct { const std::string& field; const char* expected; } rows[] = {
        { UiTexts.windowTitle,       "Liste de fen\xEAtre active" },
        { UiTexts.switchButton,      "Basculer vers (Entr\xE9" "e)" },
        { UiTexts.cancelButton,      "Annuler (Echap)" },
        { UiTexts.minimizeAllButton, "Tout r\xE9" "duire" },
        { UiTexts.minimizeItem,      "R\xE9" "duire" },
        { UiTexts.restoreItem,       "Restaurer" },
        { UiTexts.maximizeItem,      "Maximiser" },
        { UiTexts.closeItem,         "Fermer" },
        { UiTexts.refreshItem,       "Actualiser" },
        { UiTexts.infoItem,          "Info" },
        { UiTexts.minimizedSuffix,   "R\xE9" "duit" },
        { UiTexts.maximizedSuffix,   "Maximis\xE9" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, row.field) << "the default of the field expected as [" << row.expected << "]";
}

TEST_F(SettingsTest, LoadingReplacesWhatAFieldHeld)
{
    UiTexts.closeItem = "Close";
    LoadDefaultTexts();
    EXPECT_EQ("Fermer", UiTexts.closeItem);
}

TEST_F(SettingsTest, DefaultFilterListsVisibleWindowsThatAreNotToolWindows)
{
    SetDefaultFilter();
    EXPECT_EQ(268435456u, StyleFilter.styleShown);
    EXPECT_EQ(0u, StyleFilter.styleHidden);
    EXPECT_EQ(0u, StyleFilter.exStyleShown);
    EXPECT_EQ(128u, StyleFilter.exStyleHidden);
}
