// What each button, popup item and shortcut does.
#include "app/handlers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/process.h"
#include "app/use.h"
#include "records/app_state.h"
#include "records/settings.h"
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

static void Switch()
{
    if (ActivateSelectedWindow())
        EndUse();
}

static void MinimizeAllAndEnd() { MinimizeAllListedWindows(); EndUse(); }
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
        EndUse();
}

static void Minimize() { ShowSelectedWindow(ShowMinimize); PauseAndRefresh(); }
static void Restore() { ShowSelectedWindow(ShowRestore); PauseAndRefresh(); }
static void Maximize() { ShowSelectedWindow(ShowMaximized); PauseAndRefresh(); }
static void Close() { CloseSelectedWindow(); PauseAndRefresh(); }

static void PopupMenu();

struct Binding {
    int number;
    void (*handler)();
};

static const Binding Buttons[] = {
    /* control          handler */
    { SwitchButton,      Switch },
    { MinimizeAllButton, MinimizeAllAndEnd },
    { CancelButton,      EndUse },
};

static const Binding Commands[] = {
    /* command        handler */
    { CmdPopupMenu,   PopupMenu },
    { CmdSwitch,      Switch },
    { CmdEscape,      Escape },
    { CmdInfo,        ShowInfoPage },
    { CmdRefresh,     RefreshWindowList },
    { CmdHelp,        ShowHelpPage },
    { CmdMinimize,    Minimize },
    { CmdRestore,     Restore },
    { CmdMaximize,    Maximize },
    { CmdClose,       Close },
    { CmdBroughtBack, BringBack },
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

// ---- the popup menu and the events held while it is open ----

// The menu runs a loop of its own, inside PopupMenu: what reaches the window meanwhile (another program's
// commands, a second start) waits until the menu has closed and is then handed over in order, before the
// item chosen. Held events collapse, so that no flood outlasts the menu: an event already held is not
// held again, and a request to open the menu is dropped; characters, each of which is typed text, are
// held up to HeldCharacterLimit. Every other kind of event is so held once at most, and never dropped.
static bool popupMenuOpen;
static std::vector<std::pair<EventKind, int>> heldEvents;
static size_t heldCharacters;

static bool OpensPopupMenu(EventKind kind, int number)
{
    return kind == EventRightButton || (kind == EventCommand && number == CmdPopupMenu);
}

static void HoldEvent(EventKind kind, int number)
{
    std::pair<EventKind, int> event = { kind, number };
    if (OpensPopupMenu(kind, number))
        return;
    if (kind == EventCharacter) {
        if (heldCharacters >= HeldCharacterLimit)
            return;
        heldCharacters++;
    } else if (std::find(heldEvents.begin(), heldEvents.end(), event) != heldEvents.end()) {
        return;
    }
    heldEvents.push_back(event);
}

// The chosen item acts on the window the menu was opened for, and on that one only while it is handled.
static void ActOnChoice(const PopupChoice& choice)
{
    AppState.popupWindow = choice.window;
    AppState.popupLabel = choice.label;
    OnCommand(choice.command);
    AppState.popupWindow = 0;
    AppState.popupLabel.clear();
}

static void PopupMenu()
{
    popupMenuOpen = true;
    PopupChoice choice = ShowPopupMenu();
    popupMenuOpen = false;
    std::vector<std::pair<EventKind, int>> held;
    held.swap(heldEvents);
    heldCharacters = 0;
    for (size_t i = 0; i < held.size() && !ProgramIsOver(); i++)
        HandleEvent(held[i].first, held[i].second);
    if (choice.command && !ProgramIsOver())
        ActOnChoice(choice);
}

bool HandleEvent(EventKind kind, int number)
{
    if (popupMenuOpen) {
        HoldEvent(kind, number);
        return false;
    }
    switch (kind) {
    case EventControl:     OnButton(number); break;
    case EventCommand:     OnCommand(number); break;
    case EventClose:       EndProgram(); break;
    case EventActivate:    Activated(); break;
    case EventRightButton: PopupMenu(); break;
    case EventCharacter:   Typed(number); break;
    case EventHotkey:      BringBack(); break;
    }
    return ProgramIsOver();
}
