// A use of the window, from its showing to its end, and what ends with it: the program, or in the
// resident mode the use alone, the window hidden until the key brings the next. The one place that tells
// the two modes apart.
#include "app/use.h"

#include "records/app_state.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"

bool WindowStartsHidden() { return ResidentMode(); }

// In the resident mode nothing is walked before the key.
void BeginFirstUse()
{
    if (ResidentMode()) {
        AppState.use = UseOver;
        return;
    }
    RefreshWindowList();
    UiFocusControl(ListControl);
    AppState.use = UseOngoing;
}

// A resident window's next use begins on the list page, whatever page it was hidden with.
static void BackToListPage()
{
    if (!AppState.listPageActive)
        SwitchPage(ListPage);
}

// In the resident mode the window hides and waits for the key, its page switched while it is still
// shown, so that no hidden window takes the activation.
void EndUse()
{
    if (!ResidentMode()) {
        AppState.use = ProgramOver;
        return;
    }
    BackToListPage();
    UiHideMainWindow();
    AppState.use = UseOver;
}

void EndProgram() { AppState.use = ProgramOver; }
bool UseIsOver() { return AppState.use != UseOngoing; }
bool ProgramIsOver() { return AppState.use == ProgramOver; }

static void WalkAnew()
{
    AppState.searchQuery.clear();
    ShowSearchHeading();
    RefreshWindowList();
}

// Called up from hidden, the windows are walked before the window shows, so that the first paint is the
// desktop as it is now. Shown already (the key again, or a second start, whose show requests brought it
// back), the list is walked anew; a resident window also brings itself forward, as the key, or the
// second start that allowed it, lets it.
void BringBack()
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
    AppState.use = UseOngoing;
}
