// Start-up in its fixed order, the single-instance guard, the resident key's registration and the exit.
#include "app/startup.h"

#include "app/command_line.h"
#include "app/handlers.h"
#include "app/hotkey.h"
#include "app/process.h"
#include "app/use.h"
#include "records/app_state.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"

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
// it clear its search and refresh its list, so that it shows the desktop as it is now. A hidden one is
// resident and waiting: it walks the windows first and then shows itself, as its key has it do.
static void BringBackRunningInstance()
{
    WindowHandle running = UiFindRunningInstance();
    UiAllowForeground(running);
    if (WmIsShown(running)) {
        WmShow(running, ShowHide);
        WmShow(running, ShowMinimize);
        WmShow(running, ShowRestore);
    }
    UiPostCommand(running, CmdBroughtBack);
}

// The resident mode's failures end the program before anything is shown. The mutex is given up
// before the box, so that a start with a corrected parameter is not taken for a second instance.
static void EndWithHotkeyError(const std::u16string& text)
{
    ProcCloseHandle(AppState.instanceMutex);
    UiShowErrorBox(u"Error", text.c_str());
    ExitProgram();
}

static bool ExtensionsValid()
{
    std::u16string error = ExtensionErrorText();
    if (error.empty())
        return true;
    EndWithHotkeyError(error);
    return false;
}

// In the resident mode the window, created hidden, waits for its key; nothing is walked before the key.
static bool ResidentHotkeyRegistered()
{
    if (!WindowStartsHidden() || UiRegisterHotkey(ResidentHotkey.modifiers, ResidentHotkey.virtualKey))
        return true;
    EndWithHotkeyError(HotkeyInUseText(ResidentHotkey.modifiers, ResidentHotkey.virtualKey));
    return false;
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
    if (!ExtensionsValid() || !CreateMainWindow(!WindowStartsHidden()) || !ResidentHotkeyRegistered())
        return;
    BeginFirstUse();
    UiRunEventLoop(HandleEvent);
    FinishProgram();
}

// Once, whoever asks first: the loop's end, or the session's end, which does not wait for the loop.
void FinishProgram()
{
    if (!AppState.instanceMutex)
        return;
    if (WindowStartsHidden())
        UiUnregisterHotkey();
    ProcCloseHandle(AppState.instanceMutex);
    AppState.instanceMutex = 0;
    ExitProgram();
}

void ExitProgram()
{
    ProcExit(UiReleaseUserInterface());
}
