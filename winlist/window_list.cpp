// Lists the top-level windows that pass the filter, topmost first, one entry per handle.
#include "winlist/window_list.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "records/app_state.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "winlist/window_search.h"

// The windows of the last walk that passed the filter, topmost first: typing narrows the list to some
// of them without walking the windows again.
static std::vector<WindowEntry> walked;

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

// The texts a refresh compares titles with and appends to labels, as the characters their ANSI bytes
// stand for: titles are read as UTF-16, so that a title in any script shows as it is.
struct RefreshTexts {
    std::u16string ownTitle, maximizedWord, minimizedWord;
};

static RefreshTexts TextsOfThisRefresh()
{
    return { WmFromAnsi(UiTexts.windowTitle), WmFromAnsi(" - " + UiTexts.maximizedSuffix),
             WmFromAnsi(" - " + UiTexts.minimizedSuffix) };
}

static std::u16string Label(const std::u16string& title, uint32_t style, const RefreshTexts& texts)
{
    size_t first = title.find_first_not_of(u' ');
    std::u16string label = first == std::u16string::npos ? std::u16string()
                                                          : title.substr(first, title.find_last_not_of(u' ') - first + 1);
    if (style & StyleMaximize)
        label += texts.maximizedWord;
    else if (style & StyleMinimize)
        label += texts.minimizedWord;
    return label;
}

// A cloaked window keeps WS_VISIBLE but is not on the screen: for the filter alone it counts as not
// visible. Each read of another program's window is a round trip to the window manager, so the extended
// style is read only for a window that its style can let through, and the cloak is asked last, only
// where the style masks give a different verdict with and without WS_VISIBLE.
static bool PassesFilter(WindowHandle window, uint32_t style, const std::u16string& title, const RefreshTexts& texts)
{
    bool asShown = PassesStyleMasks(style), asCloaked = PassesStyleMasks(style & ~StyleVisible);
    if ((!asShown && !asCloaked) || !PassesExStyleMasks(WmWindowLong(window, LongExStyle)) || title.empty() ||
        title == texts.ownTitle)
        return false;
    if (asShown == asCloaked)
        return asShown;
    return WmIsCloaked(window) ? asCloaked : asShown;
}

// "program manager" has 15 letters and lower-casing keeps the length, so only such titles are lowered.
static bool IsProgramManager(const std::u16string& title)
{
    static const char16_t name[] = u"program manager";
    return title.size() == std::size(name) - 1 && WmLowerCase(title) == name;
}

// At most 255 units of a title are read; a character cut in two there is dropped whole.
static std::u16string ReadTitle(WindowHandle window, char16_t (&buffer)[257])
{
    std::fill(buffer, buffer + 256, u' ');
    buffer[256] = u'\0';
    WmWindowText(window, buffer, 256);
    std::u16string title(buffer);
    if (title.size() == 255 && IsHighSurrogate(title.back()))
        title.pop_back();
    return title;
}

// A second snapshot, taken once every window has been read, holds the windows that are top-level still:
// one made a child of another window meanwhile is in the first and not in it. One call, where asking
// each window would be a round trip to the window manager for every window listed.
static void LeaveOutWindowsNoLongerTopLevel(std::vector<WindowEntry>& entries)
{
    std::vector<WindowHandle> topLevel = WmTopLevelWindows();
    std::sort(topLevel.begin(), topLevel.end());
    auto gone = [&](const WindowEntry& entry) { return !std::binary_search(topLevel.begin(), topLevel.end(), entry.handle); };
    entries.erase(std::remove_if(entries.begin(), entries.end(), gone), entries.end());
}

// The walk goes over one snapshot of the Z order, which holds each window once: a window destroyed
// before its turn reads as untitled and styleless and is left out, and the rest are all met.
void RefreshWindowList()
{
    RefreshTexts texts = TextsOfThisRefresh();
    std::vector<WindowEntry> entries;
    char16_t buffer[257];
    for (WindowHandle window : WmTopLevelWindows()) {
        uint32_t style = WmWindowLong(window, LongStyle);
        std::u16string title = ReadTitle(window, buffer);
        if (IsProgramManager(title))
            AppState.programManagerWindow = window;
        if (PassesFilter(window, style, title, texts))
            entries.push_back({ window, Label(title, style, texts), {} });
    }
    LeaveOutWindowsNoLongerTopLevel(entries);
    walked.swap(entries);
    ShowMatchingWindows();
}

// Labels are folded only once a query needs them, so that a refresh without one costs nothing more.
void ShowMatchingWindows()
{
    std::vector<std::u16string> words = QueryWords(AppState.searchQuery);
    UiListBeginRebuild();
    int shown = 0;
    for (WindowEntry& entry : walked) {
        if (!words.empty() && entry.searchText.empty())
            entry.searchText = FoldForSearch(entry.label);
        if (MatchesQueryWords(entry.searchText, words))
            UiListAddItem(shown++, entry.label, entry.handle);
    }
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
    WindowEntry target = { AppState.popupWindow, AppState.popupLabel, {} };
    AppState.popupWindow = 0;
    AppState.popupLabel.clear();
    int index = target.handle ? -1 : UiListSelected();
    if (index >= 0)
        target = { UiListData(index), UiListText(index), {} };
    return target;
}
