// The test desktop's definitions of the window-manager, toolkit and process calls.
#include "tests/fake_desktop.h"

#include <algorithm>
#include <cstring>

#include "app/app_state.h"
#include "app/process.h"
#include "app/settings.h"
#include "ui/main_window.h"

FakeDesktop Desktop;

void ResetDesktop()
{
    Desktop = FakeDesktop();
    UiTexts = UiTextsRecord();
    StyleFilter = StyleFilterRecord();
    AppState = AppStateRecord();
    parameterEcho.clear();
}

FakeWindow& AddWindow(const std::string& title, uint32_t style, uint32_t exStyle)
{
    WindowHandle handle = static_cast<WindowHandle>(0x100 + Desktop.windows.size());
    Desktop.windows.push_back({ handle, title, style, exStyle, 0, 0, 0, 0, 0 });
    return Desktop.windows.back();
}

static FakeWindow* Find(WindowHandle window)
{
    for (auto& w : Desktop.windows)
        if (w.handle == window)
            return &w;
    return nullptr;
}

void DestroyWindow(WindowHandle window)
{
    auto& w = Desktop.windows;
    w.erase(std::remove_if(w.begin(), w.end(), [&](const FakeWindow& f) { return f.handle == window; }), w.end());
}

std::vector<std::string> ListTexts()
{
    std::vector<std::string> texts;
    for (const auto& item : Desktop.items)
        texts.push_back(item.text);
    return texts;
}

void OpenMainWindow()
{
    LoadDefaultTexts();
    SetDefaultFilter();
    CreateMainWindow();
}

// ---- window manager ----

WindowHandle WmTopWindow() { return Desktop.windows.empty() ? 0 : Desktop.windows.front().handle; }

WindowHandle WmNextWindow(WindowHandle window)
{
    auto& w = Desktop.windows;
    for (size_t i = 0; i < w.size(); i++)
        if (w[i].handle == window)
            return i + 1 < w.size() ? w[i + 1].handle : 0;
    return 0;   // a destroyed window has no next one
}

uint32_t WmWindowLong(WindowHandle window, WindowLong index)
{
    Desktop.longReads[index]++;
    const FakeWindow* w = Find(window);
    if (!w)
        return 0;
    switch (index) {
    case LongStyle:    return w->style;
    case LongExStyle:  return w->exStyle;
    case LongParent:   return w->parent;
    case LongId:       return w->id;
    case LongInstance: return w->instance;
    case LongUserData: return w->userData;
    case LongWndProc:  return w->wndProc;
    }
    return 0;
}

bool WmIsCloaked(WindowHandle window)
{
    Desktop.cloakQueries.push_back(window);
    const FakeWindow* w = Find(window);
    return w && w->cloaked;
}

void WmWindowText(WindowHandle window, char* buffer, int count)
{
    if (Desktop.onTitleRead)
        Desktop.onTitleRead(window);
    const FakeWindow* w = Find(window);
    std::string title = w ? w->title.substr(0, count - 1) : std::string();
    std::memcpy(buffer, title.c_str(), title.size() + 1);
}

// Windows-1252 lower-casing: ASCII, the accented capitals 0xC0-0xDE but 0xD7, and the few in 0x8A-0x9F.
std::string WmLowerCase(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            u += 0x20;
        else if (u == 0x8A || u == 0x8C || u == 0x8E)
            u += 0x10;
        else if (u == 0x9F)
            u = 0xFF;
        c = static_cast<char>(u);
    }
    return lower;
}

void WmShow(WindowHandle window, ShowCommand command)
{
    Desktop.requests.push_back("show " + std::to_string(window) + " " + std::to_string(command));
    Desktop.pendingRequests.push_back({ window, command });
}

void WmSetForeground(WindowHandle window) { Desktop.requests.push_back("foreground " + std::to_string(window)); }

void WmPostClose(WindowHandle window)
{
    Desktop.requests.push_back("close " + std::to_string(window));
    Desktop.pendingRequests.push_back({ window, PendingClose });
}

// What a window's thread does with a request once it gets to it.
static void ApplyRequest(WindowHandle window, int request)
{
    FakeWindow* w = Find(window);
    if (!w)
        return;
    const uint32_t states = StyleMinimize | StyleMaximize;
    switch (request) {
    case PendingClose:   if (!w->refusesClose) DestroyWindow(window); break;
    case ShowHide:       w->style &= ~StyleVisible; break;
    case ShowMinimize:   w->style = (w->style & ~states) | StyleMinimize; break;
    case ShowRestore:    w->style &= ~states; break;
    case ShowMaximized:  w->style = (w->style & ~states) | StyleMaximize; break;
    }
}

// ---- process ----

void ProcRestrictLibrarySearch() { Desktop.setupLog.push_back("restrict library search"); }
uintptr_t ProcLoadSystemLibrary(const char*) { return 0; }   // the Win32 files alone load libraries

uintptr_t ProcOpenMutex(const char*)
{
    Desktop.handleLog.push_back("open");
    return Desktop.mutexExists ? 7 : 0;
}

uintptr_t ProcCreateMutex(const char*, bool& existed)
{
    Desktop.handleLog.push_back("create");
    existed = !Desktop.failMutex && Desktop.mutexCreatedExisting;
    return Desktop.failMutex ? 0 : 8;
}

void ProcCloseHandle(uintptr_t handle) { Desktop.handleLog.push_back("close " + std::to_string(handle)); }
std::string ProcCommandLine() { return Desktop.commandLine; }
void ProcSleep(int milliseconds)
{
    Desktop.sleptMilliseconds += milliseconds;
    std::vector<std::pair<WindowHandle, int>> arrived;
    arrived.swap(Desktop.pendingRequests);
    for (const auto& request : arrived)
        ApplyRequest(request.first, request.second);
}
void ProcExit() { Desktop.exits++; }

// ---- toolkit ----

void UiInitToolkit() { Desktop.setupLog.push_back("init toolkit"); }
WindowHandle UiFindRunningInstance() { return Desktop.runningInstance; }

void UiPostCommand(WindowHandle mainWindow, int command)
{
    Desktop.requests.push_back("command " + std::to_string(mainWindow) + " " + std::to_string(command));
}

bool UiOpenMainWindow(const std::string& title)
{
    Desktop.mainTitle = title;
    Desktop.mainWindowOpen = !Desktop.failMainWindow;
    return Desktop.mainWindowOpen;
}

bool UiCreateControls(const std::string& switchCaption, const std::string& minimizeAllCaption,
                      const std::string& cancelCaption)
{
    Desktop.buttonCaptions = { switchCaption, minimizeAllCaption, cancelCaption };
    for (int c = ListControl; c <= CancelButton; c++)
        Desktop.enabled[c] = Desktop.visible[c] = true;
    return !Desktop.failControls;
}

bool UiCreatePopupMenu() { return !Desktop.failPopupMenu; }
void UiAppendPopupItem(int command, const std::string& caption) { Desktop.popupItems.push_back({ command, caption }); }
void UiSetPopupItemEnabled(int command, bool enabled) { Desktop.popupItemEnabled[command] = enabled; }
void UiTrackPopupMenu() { Desktop.popupShown++; }
void UiInstallShortcuts(const std::vector<Shortcut>& shortcuts) { Desktop.shortcuts = shortcuts; }

void UiShowErrorBox(const char* title, const char* text)
{
    Desktop.errorTitle = title;
    Desktop.errorText = text;
}

void UiRunEventLoop(EventHandler handler)
{
    for (const auto& event : Desktop.events)
        if (handler(event.first, event.second))
            return;
}

void UiReleaseUserInterface() { Desktop.released = true; }

void UiEnableControl(int control, bool enabled) { Desktop.enabled[control] = enabled; }
void UiShowControl(int control, bool shown) { Desktop.visible[control] = shown; }
bool UiControlTakesTab(int control) { return Desktop.enabled[control] && Desktop.visible[control]; }
void UiFocusControl(int control) { Desktop.focus = control; }
int UiFocusedControl() { return Desktop.focus; }

void UiListBeginRebuild()
{
    Desktop.items.clear();
    Desktop.selected = -1;
}

void UiListAddItem(int index, const std::string& text, uint32_t data)
{
    Desktop.items.insert(Desktop.items.begin() + index, { text, data });
}

void UiListEndRebuild() {}

void UiListSelect(int index)
{
    Desktop.selected = index >= 0 && index < static_cast<int>(Desktop.items.size()) ? index : -1;
}

int UiListSelected() { return Desktop.selected; }
int UiListCount() { return static_cast<int>(Desktop.items.size()); }
uint32_t UiListData(int index) { return Desktop.items.at(index).data; }
std::string UiListText(int index) { return Desktop.items.at(index).text; }
void UiSetPageText(const std::string& text) { Desktop.pageText = text; }
