// Lists the top-level windows that pass the filter, topmost first, one entry per handle.
#include "winlist/window_list.h"

#include <cstring>
#include <vector>

#include "app/app_state.h"
#include "app/settings.h"
#include "ui/controls.h"

static bool PassesStyleMasks(uint32_t style)
{
    const StyleFilterRecord& f = StyleFilter;
    return (!f.styleShown || (style & f.styleShown)) && !(style & f.styleHidden);
}

static bool PassesExStyleMasks(uint32_t exStyle)
{
    const StyleFilterRecord& f = StyleFilter;
    return (!f.exStyleShown || (exStyle & f.exStyleShown)) && !(exStyle & f.exStyleHidden);
}

static std::string Label(const std::string& title, uint32_t style)
{
    size_t first = title.find_first_not_of(' ');
    std::string label = first == std::string::npos ? std::string() : title.substr(first, title.find_last_not_of(' ') - first + 1);
    if (style & StyleMaximize)
        label += " - " + UiTexts.maximizedSuffix;
    else if (style & StyleMinimize)
        label += " - " + UiTexts.minimizedSuffix;
    return label;
}

// A cloaked window keeps WS_VISIBLE but is not on the screen: for the filter alone it counts as not
// visible. Each read of another program's window is a round trip to the window manager, so the extended
// style is read only for a window that its style can let through, and the cloak is asked last, only
// where the style masks give a different verdict with and without WS_VISIBLE.
static bool PassesFilter(WindowHandle window, uint32_t style, const std::string& title)
{
    bool asShown = PassesStyleMasks(style), asCloaked = PassesStyleMasks(style & ~StyleVisible);
    if ((!asShown && !asCloaked) || !PassesExStyleMasks(WmWindowLong(window, LongExStyle)) || title.empty() ||
        title == UiTexts.windowTitle)
        return false;
    if (asShown == asCloaked)
        return asShown;
    return WmIsCloaked(window) ? asCloaked : asShown;
}

// "program manager" has 15 letters and lower-casing keeps the length, so only such titles are lowered.
static bool IsProgramManager(const std::string& title)
{
    static const char name[] = "program manager";
    return title.size() == sizeof name - 1 && WmLowerCase(title) == name;
}

// The walk goes over one snapshot of the Z order, which holds each window once: a window destroyed
// before its turn reads as untitled and styleless and is left out, and the rest are all met. A window
// made a child since the snapshot is not listed; that is asked only of windows about to be listed.
void RefreshWindowList()
{
    std::vector<WindowEntry> entries;
    char buffer[257];
    for (WindowHandle window : WmTopLevelWindows()) {
        uint32_t style = WmWindowLong(window, LongStyle);
        std::memset(buffer, ' ', 256);
        buffer[256] = '\0';
        WmWindowText(window, buffer, 256);
        std::string title(buffer);
        if (IsProgramManager(title))
            AppState.programManagerWindow = window;
        if (PassesFilter(window, style, title) && !WmIsChildWindow(window))
            entries.push_back({ window, Label(title, style) });
    }
    UiListBeginRebuild();
    for (size_t i = 0; i < entries.size(); i++)
        UiListAddItem(static_cast<int>(i), entries[i].label, entries[i].handle);
    UiListEndRebuild();
    UiListSelect(0);
}

WindowHandle SelectedWindowHandle()
{
    int index = UiListSelected();
    return index < 0 ? 0 : UiListData(index);
}

WindowEntry TakePopupWindow()
{
    WindowEntry target = { AppState.popupWindow, AppState.popupLabel };
    AppState.popupWindow = 0;
    AppState.popupLabel.clear();
    int index = target.handle ? -1 : UiListSelected();
    if (index >= 0)
        target = { UiListData(index), UiListText(index) };
    return target;
}
