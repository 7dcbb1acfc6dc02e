// A use of the window, from its showing to its end, and what ends with it: the program, or in the
// resident mode the use alone, the window hidden until the key brings the next. The one place that tells
// the two modes apart.
#include "app/use.h"

#include "app/hotkey.h"
#include "app/startup.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "winlist/window_actions.h"
#include "winlist/window_list.h"

bool WindowStartsHidden() { return ResidentMode(); }

// In the resident mode nothing is walked before the key; the notification-area icon shows that the
// program runs, its tip the window's title and the key.
void BeginFirstUse()
{
    if (ResidentMode()) {
        UiAddTrayIcon(UiTexts.windowTitle + " (" + HotkeyName(ResidentHotkey.modifiers, ResidentHotkey.virtualKey) + ")");
        AppState.use = UseOver;
        return;
    }
    RefreshWindowList();
    UiFocusControl(ListControl);
    AppState.use = UseOngoing;
}

bool UseIsOver() { return AppState.use != UseOngoing; }
bool ProgramIsOver() { return AppState.use == ProgramOver; }
void EndProgram() { AppState.use = ProgramOver; }

// The system ends the process once the message that tells of the session's end has been answered: the
// program ends before answering it.
void SessionEnds()
{
    EndProgram();
    FinishProgram();
}

// ---- the end of a use ----

// A resident window's next use begins on the list page, whatever page it was hidden with.
static void BackToListPage()
{
    if (!AppState.listPageActive)
        SwitchPage(ListPage);
}

static void StopSwitchingOnRelease()
{
    if (AppState.switchesOnRelease)
        UiWatchModifierRelease(false);
    AppState.switchesOnRelease = false;
}

// In the resident mode the window hides and waits for the key, its page switched while it is still
// shown, so that no hidden window takes the activation. A use that is over already stays so.
void EndUse()
{
    if (!ResidentMode()) {
        AppState.use = ProgramOver;
        return;
    }
    if (UseIsOver())
        return;
    StopSwitchingOnRelease();
    BackToListPage();
    UiHideMainWindow();
    AppState.use = UseOver;
}

// Only on the list page, and with a window selected; otherwise the use goes on. A resident window hides
// before the window switched to is brought forward: brought forward first, it lost the foreground to
// the taskbar when the list then hid.
void SwitchAndEndUse()
{
    if (!AppState.listPageActive || !SelectedWindowHandle())
        return;
    if (ResidentMode()) {
        EndUse();
        ActivateSelectedWindow();
    } else {
        ActivateSelectedWindow();
        EndUse();
    }
}

// The close box, Alt+F4 and another program's close request: in the resident mode a shown window only
// hides, and a hidden one, which no user can close, ends.
void CloseRequested()
{
    if (ResidentMode() && !UseIsOver())
        EndUse();
    else
        EndProgram();
}

// Another program's window took the foreground: a resident list that is left hides.
void WindowLeft()
{
    if (ResidentMode())
        EndUse();
}

// ---- the key ----

static void WalkAnew()
{
    AppState.searchQuery.clear();
    ShowSearchHeading();
    RefreshWindowList();
}

// The list walked anew on the list page, the selection on the window used before the one that was in
// front when the use began.
static void ShowFreshList()
{
    BackToListPage();
    WalkAnew();
    SelectFirstWindowOtherThan(AppState.frontBeforeUse);
}

static void BeginUse()
{
    AppState.useNumber++;
    AppState.use = UseOngoing;
}

static void ShowForUse()
{
    UiShowMainWindow();
    UiFocusControl(ListControl);
    BeginUse();
}

// Called up from hidden, the windows are walked before the window shows, so that the first paint is the
// desktop as it is now. With Switch=OnRelease, a use called up by the key while its modifiers are held
// switches when they are let go; a tap, the modifiers let go by the time the key is handled, switches to
// the window used before at once, the list never shown.
static void CallUp(bool byKey)
{
    AppState.frontBeforeUse = WmForegroundWindow();
    ShowFreshList();
    if (byKey && SwitchesOnRelease() && !UiHotkeyModifiersDown()) {
        SwitchAndEndUse();
        return;
    }
    ShowForUse();
    if (byKey && SwitchesOnRelease()) {
        AppState.switchesOnRelease = true;
        UiWatchModifierRelease(true);
    }
}

// Pressed again while the list is shown, the key steps down it, wrapping, and walks nothing; on a text
// page it brings the list back as it called it up. A window that another program hid is called up.
void KeyPressed()
{
    if (!UiMainWindowShown()) {
        CallUp(true);
    } else if (!AppState.listPageActive) {
        ShowFreshList();
        UiFocusControl(ListControl);
    } else {
        SelectNextItem();
    }
}

// A second start's request: the search cleared and the list walked anew. A resident window also brings
// itself forward, as the second start that allowed it lets it, once walked.
void BroughtBack()
{
    if (!ResidentMode()) {
        WalkAnew();
        return;
    }
    bool hidden = !UiMainWindowShown();
    if (hidden)
        BackToListPage();
    WalkAnew();
    UiShowMainWindow();
    if (hidden)
        UiFocusControl(ListControl);
    if (UseIsOver()) {
        AppState.frontBeforeUse = 0;
        BeginUse();
    }
}

// ---- switching on release ----

// The key's modifiers let go: the selected window is switched to, as Enter does.
void ModifiersReleased()
{
    if (!AppState.switchesOnRelease || UseIsOver())
        return;
    StopSwitchingOnRelease();
    SwitchAndEndUse();
}

// Typing, a key, Escape or a click while the modifiers are held turns the release off for this use:
// the list stays, as without the option. Enter switches, held modifiers or not.
void UserActed(int virtualKey)
{
    if (!AppState.switchesOnRelease)
        return;
    if (virtualKey == KeyReturn) {
        ModifiersReleased();
        return;
    }
    StopSwitchingOnRelease();
}

// The resident mode's icon: a click calls the list up as the key does, and so does its menu's first item,
// or brings it forward when it is shown; the second, the popup menu's close caption, ends the program.
void TrayIconUsed(int action)
{
    if (!ResidentMode())
        return;
    int choice = action == TrayMenu ? UiTrackTrayMenu(UiTexts.windowTitle, UiTexts.closeItem) : TrayShowList;
    if (choice == TrayShowList && !UiMainWindowShown())
        CallUp(false);
    else if (choice == TrayShowList)
        UiShowMainWindow();
    else if (choice == TrayEnd)
        EndProgram();
}
