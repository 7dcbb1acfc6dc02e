// Default interface texts and filter masks.
#include "tests/desktop_test.h"

#include "records/settings.h"
#include "tests/expected_texts.h"

using SettingsTest = DesktopTest;

TEST_F(SettingsTest, DefaultTextsAreTheFrenchWindows1252Bytes)
{
    LoadDefaultTexts();
    // Each row binds a reference to the live field, so the comparison reads UiTexts itself, while
    // the enumerator picks both the expected bytes and the name printed on failure.
    const struct { const std::string& field; ExpectedText text; } rows[] = {
        { UiTexts.windowTitle,       TitleText },
        { UiTexts.switchButton,      SwitchText },
        { UiTexts.cancelButton,      CancelText },
        { UiTexts.minimizeAllButton, MinimizeAllText },
        { UiTexts.minimizeItem,      MinimizeItemText },
        { UiTexts.restoreItem,       RestoreItemText },
        { UiTexts.maximizeItem,      MaximizeItemText },
        { UiTexts.closeItem,         CloseItemText },
        { UiTexts.refreshItem,       RefreshItemText },
        { UiTexts.infoItem,          InfoItemText },
        { UiTexts.minimizedSuffix,   MinimizedWordText },
        { UiTexts.maximizedSuffix,   MaximizedWordText },
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExpectedTexts[row.text], row.field) << TextNames[row.text];
}

TEST_F(SettingsTest, LoadingReplacesWhatAFieldHeld)
{
    // The field starts with a text of its own, so loading that skipped filled fields or appended
    // to them would fail here.
    UiTexts.closeItem = "Close";
    LoadDefaultTexts();
    EXPECT_EQ(ExpectedTexts[CloseItemText], UiTexts.closeItem);
}

TEST_F(SettingsTest, DefaultFilterListsVisibleWindowsThatAreNotToolWindows)
{
    SetDefaultFilter();
    // 268435456 is 0x10000000, the Windows style bit WS_VISIBLE; 128 below is 0x80, the extended
    // style bit WS_EX_TOOLWINDOW. The two zero masks name no bit.
    EXPECT_EQ(268435456u, StyleFilter.styleShown);
    EXPECT_EQ(0u, StyleFilter.styleHidden);
    EXPECT_EQ(0u, StyleFilter.exStyleShown);
    EXPECT_EQ(128u, StyleFilter.exStyleHidden);
}
