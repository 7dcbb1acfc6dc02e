// Start-up in its fixed order, the single-instance guard and the exit.
#include "app/startup.h"

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/process.h"
#include "app/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"

const char* const InstanceMutexName = "Brindelle";

AppStateRecord AppState;

// True when another instance runs: its window is then taken off the screen and brought back restored.
static bool AnotherInstanceRuns()
{
    AppState.instanceMutex = ProcOpenMutex(InstanceMutexName);
    bool existed = false;
    if (!AppState.instanceMutex)
        AppState.instanceMutex = ProcCreateMutex(InstanceMutexName, existed);
    else
        existed = true;
    if (!existed)
        return false;
    WindowHandle running = UiFindRunningInstance();
    WmShow(running, ShowHide);
    WmShow(running, ShowMinimize);
    WmShow(running, ShowRestore);
    return true;
}

void RunProgram()
{
    UiInitToolkit();
    SetDefaultFilter();
    if (AnotherInstanceRuns() || !AppState.instanceMutex) {
        ExitProgram();
        return;
    }
    LoadDefaultTexts();
    ReadCommandLine();
    if (!CreateMainWindow())
        return;
    RefreshWindowList();
    UiFocusControl(ListControl);
    AppState.quitRequested = 0;
    UiRunEventLoop();
    ProcCloseHandle(AppState.instanceMutex);
    ExitProgram();
}

void ExitProgram()
{
    UiReleaseUserInterface();
    ProcExit();
}
