// What each button, popup item and shortcut does.
#include "app/handlers.h"

#include "app/process.h"
#include "records/app_state.h"
#include "ui/controls.h"
#include "ui/help_page.h"
#include "ui/info_page.h"
#include "ui/main_window.h"
#include "winlist/window_actions.h"
#include "winlist/window_list.h"
#include "winlist/window_search.h"

// The popup's window commands let the target react before the list is read again.
static void PauseAndRefresh()
{
    ProcSleep(500);
    RefreshWindowList();
}

static void Switch() { AppState.quitRequested = ActivateSelectedWindow(); }
static void MinimizeAllAndEnd() { MinimizeAllListedWindows(); AppState.quitRequested = 1; }
static void End() { AppState.quitRequested = 1; }
static void ShowSearchResult() { ShowSearchHeading(); ShowMatchingWindows(); }
static void ClearSearch() { AppState.searchQuery.clear(); ShowSearchResult(); }

// On the list page Escape first takes back what was typed, then ends; on a text page it returns to the list.
// What was typed is what the heading shows: half a pair still waiting is nothing to take back.
static void Escape()
{
    if (!AppState.listPageActive)
        ShowPage(ListPage);
    else if (!VisibleQuery(AppState.searchQuery).empty())
        ClearSearch();
    else
        End();
}

static void BroughtBack() { AppState.searchQuery.clear(); ShowSearchHeading(); RefreshWindowList(); }
static void Minimize() { ShowSelectedWindow(ShowMinimize); PauseAndRefresh(); }
static void Restore() { ShowSelectedWindow(ShowRestore); PauseAndRefresh(); }
static void Maximize() { ShowSelectedWindow(ShowMaximized); PauseAndRefresh(); }
static void Close() { CloseSelectedWindow(); PauseAndRefresh(); }

struct Binding {
    int number;
    void (*handler)();
};

static const Binding Buttons[] = {
    /* control          handler */
    { SwitchButton,      Switch },
    { MinimizeAllButton, MinimizeAllAndEnd },
    { CancelButton,      End },
};

static const Binding Commands[] = {
    /* command        handler */
    { CmdPopupMenu,   ShowPopupMenu },
    { CmdSwitch,      Switch },
    { CmdEscape,      Escape },
    { CmdInfo,        ShowInfoPage },
    { CmdRefresh,     RefreshWindowList },
    { CmdHelp,        ShowHelpPage },
    { CmdMinimize,    Minimize },
    { CmdRestore,     Restore },
    { CmdMaximize,    Maximize },
    { CmdClose,       Close },
    { CmdBroughtBack, BroughtBack },
};

template <size_t N>
static void Dispatch(const Binding (&table)[N], int number)
{
    for (const auto& row : table)
        if (row.number == number)
            row.handler();
}

void OnButton(int control) { Dispatch(Buttons, control); }
void OnCommand(int command) { Dispatch(Commands, command); }

// A character typed on the list narrows it to the windows it finds; Backspace takes the last one back.
static void Typed(int unit)
{
    std::u16string& query = AppState.searchQuery;
    if (unit == '\b' ? RemoveLastCharacter(query) : AddTypedUnit(query, static_cast<char16_t>(unit)))
        ShowSearchResult();
}

// Activation focuses the page that is shown, so keys never go to the hidden list.
static void Activated() { UiFocusControl(AppState.listPageActive ? ListControl : TextPageControl); }

bool HandleEvent(EventKind kind, int number)
{
    switch (kind) {
    case EventControl:     OnButton(number); break;
    case EventCommand:     OnCommand(number); break;
    case EventClose:       End(); break;
    case EventActivate:    Activated(); break;
    case EventRightButton: ShowPopupMenu(); break;
    case EventCharacter:   Typed(number); break;
    }
    return AppState.quitRequested != 0;
}
