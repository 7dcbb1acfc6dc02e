// Start-up in its fixed order, the single-instance guard and the exit.
#include "app/startup.h"

#include "app/command_line.h"
#include "app/handlers.h"
#include "app/process.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "winlist/window_list.h"

const char* const InstanceMutexName = "Brindelle";

// Opens the instance mutex, or creates it owned; true when it already existed, so another instance runs.
static bool OpenOrCreateInstanceMutex()
{
    AppState.instanceMutex = ProcOpenMutex(InstanceMutexName);
    if (AppState.instanceMutex)
        return true;
    bool existed = false;
    AppState.instanceMutex = ProcCreateMutex(InstanceMutexName, existed);
    return existed;
}

// Takes the running instance's window off the screen and brings it back restored and active, then has
// it clear its search and refresh its list, so that it shows the desktop as it is now.
static void BringBackRunningInstance()
{
    WindowHandle running = UiFindRunningInstance();
    WmShow(running, ShowHide);
    WmShow(running, ShowMinimize);
    WmShow(running, ShowRestore);
    UiPostCommand(running, CmdBroughtBack);
}

void RunProgram()
{
    ProcRestrictLibrarySearch();
    UiInitToolkit();
    SetDefaultFilter();
    bool anotherRuns = OpenOrCreateInstanceMutex();
    if (anotherRuns)
        BringBackRunningInstance();
    if (anotherRuns || !AppState.instanceMutex) {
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
    UiRunEventLoop(HandleEvent);
    ProcCloseHandle(AppState.instanceMutex);
    ExitProgram();
}

void ExitProgram()
{
    UiReleaseUserInterface();
    ProcExit();
}
