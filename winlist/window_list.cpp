// Lists the top-level windows that pass the filter, topmost first, one entry per handle.
#include "winlist/window_list.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "records/app_state.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "ui/list_icons.h"
#include "winlist/window_icons.h"
#include "winlist/window_programs.h"
#include "winlist/window_search.h"

static const char16_t PopDirectionalFormatting = 0x202C, PopDirectionalIsolate = 0x2069;

WalkRecord LastWalk;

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
// The program's own window is known by its handle too: a title longer than a read holds no longer equals
// the one it was given.
struct RefreshTexts {
    std::u16string ownTitle, maximizedWord, minimizedWord;
    WindowHandle ownWindow;
};

static RefreshTexts TextsOfThisRefresh()
{
    return { WmFromAnsi(UiTexts.windowTitle), WmFromAnsi(" - " + UiTexts.maximizedSuffix),
             WmFromAnsi(" - " + UiTexts.minimizedSuffix), UiMainWindow() };
}

// The bidirectional controls that a text opens: embeddings and overrides (LRE, RLE, LRO, RLO, each closed by
// PDF) and isolates (LRI, RLI, FSI, each closed by PDI).
static bool OpensEmbedding(char16_t unit) { return unit >= 0x202A && unit <= 0x202E && unit != PopDirectionalFormatting; }
static bool OpensIsolate(char16_t unit) { return unit >= 0x2066 && unit <= 0x2068; }
// Bidirectional class B: a paragraph's end closes everything.
static bool EndsParagraph(char16_t unit) { return unit == u'\n' || unit == u'\r' || (unit >= 0x1C && unit <= 0x1E) || unit == 0x85 || unit == 0x2029; }

// The marks that close what a text leaves open, kept unit by unit as the bidirectional algorithm counts
// them: a PDF closes the innermost embedding but never reaches past an isolate; a PDI closes its isolate
// and every embedding opened inside it. Closing marks are known to every system the program runs on, so
// they are used rather than an isolate around the title; a title that leaves nothing open gets none.
static void FollowMarks(std::u16string& closers, char16_t unit)   // the mark each open control needs, outermost first
{
    if (OpensEmbedding(unit))
        closers += PopDirectionalFormatting;
    else if (OpensIsolate(unit))
        closers += PopDirectionalIsolate;
    else if (unit == PopDirectionalFormatting && !closers.empty() && closers.back() == PopDirectionalFormatting)
        closers.pop_back();
    else if (unit == PopDirectionalIsolate && closers.find(PopDirectionalIsolate) != std::u16string::npos)
        closers.erase(closers.rfind(PopDirectionalIsolate));
    else if (EndsParagraph(unit))
        closers.clear();
}

// Windows' list-view draws the first 259 units of an item's text (it reads them into a buffer of 260 to
// draw them): a label past that would not show its state word.
const size_t DrawnLabelUnits = 259;

// The state word reads as written, whatever direction the title leaves behind it, and shows however
// long the title: a title too long for it is cut between characters, as far as the word and the marks
// that close what the cut title leaves open fit.
static std::u16string Label(const std::u16string& title, uint32_t style, const RefreshTexts& texts)
{
    size_t first = title.find_first_not_of(u' ');
    std::u16string label = first == std::u16string::npos ? std::u16string()
                                                          : title.substr(first, title.find_last_not_of(u' ') - first + 1);
    if (!(style & (StyleMaximize | StyleMinimize)))
        return label;
    const std::u16string& word = (style & StyleMaximize) ? texts.maximizedWord : texts.minimizedWord;
    std::u16string closers, closersOfCut;
    size_t cut = 0;
    for (size_t i = 0; i < label.size(); i++) {
        FollowMarks(closers, label[i]);
        if (!IsHighSurrogate(label[i]) && i + 1 + closers.size() + word.size() <= DrawnLabelUnits) {
            cut = i + 1;
            closersOfCut = closers;
        }
    }
    if (label.size() + closers.size() + word.size() > DrawnLabelUnits) {
        label.resize(cut);
        closers.swap(closersOfCut);
    }
    return label + std::u16string(closers.rbegin(), closers.rend()) + word;
}

// A cloaked window keeps WS_VISIBLE but is not on the screen: for the filter alone it counts as not
// visible. Each read of another program's window is a round trip to the window manager, so the extended
// style is read only for a window that its style can let through, and the cloak is asked last, only
// where the style masks give a different verdict with and without WS_VISIBLE.
static bool PassesFilter(WindowHandle window, uint32_t style, const std::u16string& title, const RefreshTexts& texts)
{
    bool asShown = PassesStyleMasks(style), asCloaked = PassesStyleMasks(style & ~StyleVisible);
    if ((!asShown && !asCloaked) || !PassesExStyleMasks(WmWindowLong(window, LongExStyle)) || title.empty() ||
        title == texts.ownTitle || window == texts.ownWindow)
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

// Until its icon is found again, each window shows the image its icon had in the last walk, so that a
// refresh shows no default icons meanwhile; a new window shows the default. The Z order mostly stays as
// it was: each search begins where the last one ended.
static void KeepKnownImages(std::vector<WindowEntry>& entries)
{
    if (ResetIconImagesPast(entries.size()) || LastWalk.windows.empty())
        return;
    size_t from = 0;
    for (WindowEntry& entry : entries)
        for (size_t n = 0; n < LastWalk.windows.size(); n++) {
            size_t at = (from + n) % LastWalk.windows.size();
            if (LastWalk.windows[at].handle == entry.handle) {
                entry.image = LastWalk.windows[at].image;
                from = at + 1;
                break;
            }
        }
}

static void ShowArrivedIcon(unsigned walk, size_t position, IconKey key, IconHandle icon)
{
    if (walk != LastWalk.number || position >= LastWalk.windows.size())
        return;
    WindowEntry& entry = LastWalk.windows[position];
    int image = ImageOfIcon(walk, key, icon);
    if (image == entry.image)
        return;
    entry.image = image;
    if (entry.item >= 0)
        UiListSetImage(entry.item, image);
}

// The worker reads the programs' files by the paths the walk read: one read of a process, not two.
static void FindIconsOfWalk()
{
    const std::vector<WindowEntry>& entries = LastWalk.windows;
    const std::vector<ListedProgram>& programs = ListedPrograms.programs;
    IconWalk walk = { std::vector<IconWindow>(entries.size()), std::vector<IconProgram>(programs.size()) };
    for (size_t i = 0; i < entries.size(); i++)
        walk.windows[i] = { entries[i].handle, entries[i].thread, entries[i].program };
    for (size_t i = 0; i < programs.size(); i++)
        walk.programs[i].file = programs[i].file;
    UiQueueIconSearch(++LastWalk.number, walk, FindWindowIcon, ShowArrivedIcon);
}

// The walk goes over one snapshot of the Z order, which holds each window once: a window destroyed
// before its turn reads as untitled and styleless and is left out, and the rest are all met.
void RefreshWindowList()
{
    UiCancelIconSearch();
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
    ReadWindowPrograms(entries);
    KeepKnownImages(entries);
    LastWalk.windows.swap(entries);
    ShowMatchingWindows();
    FindIconsOfWalk();
}

// Labels are folded only once a query needs them, so that a refresh without one costs nothing more; the
// programs' names were folded as they were read.
void ShowMatchingWindows()
{
    std::vector<std::u16string> words = QueryWords(AppState.searchQuery);
    const std::u16string noName;
    UiListBeginRebuild();
    int shown = 0;
    for (WindowEntry& entry : LastWalk.windows) {
        if (!words.empty() && entry.searchText.empty())
            entry.searchText = FoldForSearch(entry.label);
        const std::u16string& name = entry.program < 0 ? noName : ListedPrograms.programs[entry.program].name;
        entry.item = MatchesQueryWords(entry.searchText, words, name) ? shown++ : -1;
        if (entry.item >= 0)
            UiListAddItem(entry.item, entry.label, entry.handle, entry.image);
    }
    UiListEndRebuild();
    UiListSelect(0);
}

WindowHandle SelectedWindowHandle()
{
    int index = UiListSelected();
    return index < 0 ? 0 : UiListData(index);
}

void SelectFirstWindowOtherThan(WindowHandle window)
{
    if (window && UiListCount() > 1 && UiListData(0) == window)
        UiListSelect(1);
}

void SelectNextItem()
{
    if (int count = UiListCount())
        UiListSelect((UiListSelected() + 1) % count);
}

WindowEntry CommandTarget()
{
    if (AppState.popupWindow)
        return { AppState.popupWindow, AppState.popupLabel, {} };
    int index = UiListSelected();
    return index < 0 ? WindowEntry{ 0, {}, {} } : WindowEntry{ UiListData(index), UiListText(index), {} };
}
