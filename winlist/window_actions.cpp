// Switching to, showing, closing and minimizing the listed windows; all fire-and-forget requests.
#include "winlist/window_actions.h"

#include "app/app_state.h"
#include "ui/controls.h"
#include "winlist/window_list.h"

WindowHandle ActivateSelectedWindow()
{
    if (!AppState.listPageActive)
        return 0;
    WindowHandle window = SelectedWindowHandle();
    if (!window)
        return 0;
    if (WmWindowLong(window, LongStyle) & StyleMinimize)
        WmShow(window, ShowRestore);
    WmSetForeground(window);
    return window;
}

void ShowSelectedWindow(ShowCommand command)
{
    if (!AppState.listPageActive)
        return;
    if (WindowHandle window = SelectedWindowHandle())
        WmShow(window, command);
}

void CloseSelectedWindow()
{
    if (WindowHandle window = SelectedWindowHandle())
        WmPostClose(window);
}

void MinimizeAllListedWindows()
{
    for (int i = 0, count = UiListCount(); i < count; i++)
        if (WindowHandle window = UiListData(i))
            WmShow(window, ShowMinimize);
    if (AppState.programManagerWindow)
        WmSetForeground(AppState.programManagerWindow);
}
