// The toolkit's start and release: the common controls, the rich edit's and the theme's libraries, the
// running instance found and sent a command, and the error box.
#include "ui/win32/toolkit_win32.h"

#include <commctrl.h>
#include <richedit.h>

#include "winlist/system_library.h"

const char* richEditClass = RICHEDIT_CLASSA;
ThemeCalls theme;

// The theme calls are loaded rather than imported: the exe still starts where uxtheme.dll is missing,
// and none of them is made unless all five were found.
template <typename Call> static bool FindEntry(HMODULE library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return call != nullptr;
}

static void LoadThemeCalls()
{
    HMODULE uxtheme = reinterpret_cast<HMODULE>(LoadSystemLibrary("uxtheme.dll"));
    if (!uxtheme || !FindEntry(uxtheme, "IsAppThemed", theme.isAppThemed) ||
        !FindEntry(uxtheme, "OpenThemeData", theme.openThemeData) ||
        !FindEntry(uxtheme, "GetThemeColor", theme.getThemeColor) ||
        !FindEntry(uxtheme, "DrawThemeBackground", theme.drawThemeBackground) ||
        !FindEntry(uxtheme, "CloseThemeData", theme.closeThemeData))
        theme = {};
}

bool AppThemed() { return theme.isAppThemed && theme.isAppThemed(); }

// Each library from the system directory, by full path: one planted beside the portable exe (a Downloads
// folder) under the same name is never loaded.
void UiInitToolkit()
{
    INITCOMMONCONTROLSEX classes = { sizeof classes, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&classes);
    if (!LoadSystemLibrary("riched20.dll") && LoadSystemLibrary("riched32.dll"))
        richEditClass = RICHEDIT_CLASS10A;
    LoadThemeCalls();
}

WindowHandle UiFindRunningInstance()
{
    return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(FindWindowA(MainWindowClass, nullptr)));
}

void UiPostCommand(WindowHandle running, int command)
{
    PostMessageA(reinterpret_cast<HWND>(static_cast<uintptr_t>(running)), WM_COMMAND, command, 0);
}

void UiAllowForeground(WindowHandle running)
{
    DWORD process = 0;
    if (running && GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<uintptr_t>(running)), &process))
        AllowSetForegroundWindow(process);
}

void UiShowErrorBox(const char16_t* title, const char16_t* text)
{
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    MessageBoxW(process == GetCurrentProcessId() ? foreground : nullptr, reinterpret_cast<const wchar_t*>(text),
                reinterpret_cast<const wchar_t*>(title), MB_OK);
}

bool UiReleaseUserInterface()
{
    UiRemoveTrayIcon();
    bool stopped = StopIconWorker();
    ReleaseMainWindow();
    ReleaseListIcons();
    ReleaseShortcuts();
    ReleasePopupMenu();
    return stopped;
}
