// Switching to, showing, closing and minimizing the listed windows; all fire-and-forget requests, made
// only of a window that is still top-level: one that another program has made a child since the list
// was filled (or whose handle now names a child) is left alone.
#include "winlist/window_actions.h"

#include "records/app_state.h"
#include "ui/controls.h"
#include "winlist/window_list.h"

static bool Actionable(WindowHandle window) { return window && !WmIsChildWindow(window); }

// The handle is returned whenever one was selected, acted on or not, so the program then ends.
WindowHandle ActivateSelectedWindow()
{
    if (!AppState.listPageActive)
        return 0;
    WindowHandle window = SelectedWindowHandle();
    if (Actionable(window)) {
        if (WmWindowLong(window, LongStyle) & StyleMinimize)
            WmShow(window, ShowRestore);
        WmSetForeground(window);
    }
    return window;
}

void ShowSelectedWindow(ShowCommand command)
{
    WindowHandle window = CommandTarget().handle;
    if (AppState.listPageActive && Actionable(window))
        WmShow(window, command);
}

void CloseSelectedWindow()
{
    WindowHandle window = CommandTarget().handle;
    if (Actionable(window))
        WmPostClose(window);
}

void MinimizeAllListedWindows()
{
    for (int i = 0, count = UiListCount(); i < count; i++)
        if (WindowHandle window = UiListData(i); Actionable(window))
            WmShow(window, ShowMinimize);
    if (Actionable(AppState.programManagerWindow))
        WmSetForeground(AppState.programManagerWindow);
}
