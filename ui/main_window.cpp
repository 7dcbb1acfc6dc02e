// The main window's portable part: what it is built of, the page switch and the popup menu.
#include "ui/main_window.h"

#include <vector>

#include "app/startup.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "winlist/window_list.h"
#include "winlist/window_search.h"

static bool popupMenuCreated;

// The list's heading; while a search query is typed, the query follows it.
static const char ColumnHeading[] = "Nom de la fen\xEA" "tre";

static const struct {
    int command;
    std::string UiTextsRecord::*caption;
    const char* suffix;
} PopupItems[] = {
    /* command       caption                        suffix */
    { CmdMinimize,   &UiTextsRecord::minimizeItem,  "" },
    { CmdRestore,    &UiTextsRecord::restoreItem,   "" },
    { CmdMaximize,   &UiTextsRecord::maximizeItem,  "" },
    { CmdClose,      &UiTextsRecord::closeItem,     "" },
    { CmdRefresh,    &UiTextsRecord::refreshItem,   "\tF5" },
    { CmdInfo,       &UiTextsRecord::infoItem,      "" },
};

// Shortcuts that exist only with the popup menu, then those that exist in any case.
static const Shortcut MenuShortcuts[] = {
    /* key     shift  command */
    { KeyApps, false, CmdPopupMenu },
    { KeyF10,  true,  CmdPopupMenu },
    { KeyF5,   false, CmdRefresh },
    { KeyF1,   false, CmdHelp },
};
static const Shortcut KeyShortcuts[] = {
    { KeyReturn, false, CmdSwitch },
    { KeyEscape, false, CmdEscape },
};

// A popup item is grayed while the selected window lacks its box or border.
static const struct {
    int command;
    uint32_t styleBit;
} PopupItemStyles[] = {
    /* command       style bit that enables it */
    { CmdMinimize,   StyleMinimizeBox },
    { CmdRestore,    StyleThickFrame },
    { CmdMaximize,   StyleMaximizeBox },
};

bool CreateMainWindow(bool shown)
{
    if (!UiOpenMainWindow(UiTexts.windowTitle, shown) ||
        !UiCreateControls(ColumnHeading, UiTexts.switchButton, UiTexts.minimizeAllButton, UiTexts.cancelButton)) {
        UiShowErrorBox(u"Error", u"Can't create windows !");
        ExitProgram();
        return false;
    }
    std::vector<Shortcut> shortcuts;
    popupMenuCreated = UiCreatePopupMenu();
    if (popupMenuCreated) {
        for (const auto& item : PopupItems)
            UiAppendPopupItem(item.command, UiTexts.*item.caption + item.suffix);
        shortcuts.assign(std::begin(MenuShortcuts), std::end(MenuShortcuts));
    }
    shortcuts.insert(shortcuts.end(), std::begin(KeyShortcuts), std::end(KeyShortcuts));
    UiInstallShortcuts(shortcuts);
    if (shown)
        ShowPage(ListPage);
    else
        SwitchPage(ListPage);
    return true;
}

void SwitchPage(Page page)
{
    bool list = page == ListPage;
    AppState.listPageActive = list;
    UiEnableControl(ListControl, list);
    UiShowControl(ListControl, list);
    UiEnableControl(TextPageControl, !list);
    UiShowControl(TextPageControl, !list);
}

void ShowPage(Page page)
{
    SwitchPage(page);
    UiFocusControl(page == ListPage ? ListControl : TextPageControl);
}

void ShowSearchHeading()
{
    std::u16string heading = WmFromAnsi(ColumnHeading);
    const std::u16string query = VisibleQuery(AppState.searchQuery);
    if (!query.empty())
        heading += u" : " + query;
    UiSetListHeading(heading);
}

// The menu remembers the window it was opened for: its item acts on that one, whatever the list holds by then.
PopupChoice ShowPopupMenu()
{
    int selected = UiListSelected();
    if (UiFocusedControl() != ListControl || selected < 0 || !popupMenuCreated)
        return {};
    WindowHandle window = UiListData(selected);
    uint32_t style = window ? WmWindowLong(window, LongStyle) : ~0u;
    for (const auto& item : PopupItemStyles)
        UiSetPopupItemEnabled(item.command, (style & item.styleBit) != 0);
    PopupChoice choice = { 0, window, UiListText(selected) };
    choice.command = UiTrackPopupMenu();
    return choice;
}
