// The window list on a desktop of fixture windows, and the actions on the selected window.
#include "e2e.h"

#include "../expected_texts.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>


// Drives the real program with synthetic keys, clicks and messages on a desktop of fixture
// windows, then checks its list, its popup menu and what became of those windows. The usual path
// opens fixtures first, since the last opened is normally topmost and so fixes the list order,
// then starts the program, reads the list from outside its process, acts, and waits for the
// outcome. Waiting is needed because the input, the program and the fixtures do not run in step
// with the test. The program lists windows only when it refreshes, so a fixture opened or closed
// after that leaves the list stale until the next refresh. Tables supply the rows of the
// parameterized tests, which share the helpers for opening the menu and pressing the buttons.
static const std::string OwnTitle = ExpectedTexts[TitleText];

// An entry's label rectangle on the screen, asked of the list in its own process's memory.
static bool ItemRectOnScreen(HWND list, int index, RECT& rect)
{
    // LVM_GETITEMRECT carries a pointer that the system does not translate between processes, so
    // the buffer has to live in the list's own address space. Operation, read and write are the
    // rights that the allocation and the two copies below need.
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(list));
    if (!process)
        return false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    // The left field is both input and output: it tells the list which rectangle is wanted, here
    // the label alone, and the answer overwrites it. The request must therefore be copied over
    // before the message is sent.
    rect = { LVIR_LABEL, 0, 0, 0 };
    DWORD_PTR answered = 0;
    // The chain stops at the first step that fails. A nonzero result from SendMessageTimeoutA only
    // says that the list replied in time; whether it had such an item is in answered, so both are
    // tested before the buffer is read back.
    bool read = remote && WriteProcessMemory(process, remote, &rect, sizeof rect, nullptr) &&
                SendMessageTimeoutA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                                    5000, &answered) &&
                answered && ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
    // Reached on failure as well, because the steps above are one expression and not early
    // returns. MEM_RELEASE requires a size of 0 and gives back the whole allocation.
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    // The list answers in its own client coordinates. A count of 2 makes MapWindowPoints treat the
    // RECT as its two corner points and convert both to screen coordinates, which mouse clicks and
    // screen copies need.
    if (read)
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return read;
}

// Aims a little inside the left end of the label, at half its height, so that even a short label
// is hit. A label at left 100, top 40, bottom 56 gives the point (106, 48).
static POINT OnItemText(const RECT& rect) { return { rect.left + 6, (rect.top + rect.bottom) / 2 }; }

enum Opening { ByShiftF10, ByMenuKey, ByRightClick };

struct OpeningWay {
    Opening way;
    const char* name;
};

static const OpeningWay Openings[] = {
    { ByShiftF10,   "ShiftF10" },
    { ByMenuKey,    "ContextMenuKey" },
    { ByRightClick, "RightClickOnTheEntry" },
};

// GoogleTest finds PrintTo through the namespace of the row type and uses it in failure messages;
// without it a row would be printed as raw bytes.
static void PrintTo(const OpeningWay& row, std::ostream* out) { *out << row.name; }

// Opens the popup menu; a right-click aims at the entry at this index.
static testing::AssertionResult OpenPopup(Program& program, Opening way, int index, HWND& menu)
{
    testing::AssertionResult done = testing::AssertionSuccess();
    // The index matters only to the mouse. Both key ways open the menu for whatever is selected,
    // so a caller using them selects the entry beforehand.
    if (way == ByRightClick) {
        RECT rect;
        if (!ItemRectOnScreen(Control(program, ListId), index, rect))
            return testing::AssertionFailure() << "cannot read the rectangle of item " << index;
        // The click lands on whatever window is on top at that point of the screen, so the program
        // is brought forward first, and no click is sent if that fails.
        done = MakeForeground(program.main);
        if (done)
            done = Click(OnItemText(rect), true);
    } else {
        done = PressKey(program.main, way == ByShiftF10 ? VK_F10 : VK_APPS, way == ByShiftF10 ? Shift : NoModifier);
    }
    if (!done)
        return done;
    // The menu appears some time after the input was sent. The assignment inside the condition
    // hands the handle to the caller in the same step that finds it, and a timeout leaves it null.
    if (!WaitUntil([&] { return (menu = VisiblePopupMenu(program.info.dwProcessId)) != nullptr; }))
        return testing::AssertionFailure() << "no popup menu opened";
    return testing::AssertionSuccess();
}


// ---- the list ----

// Read as its first 255 characters, which end in spaces, then trimmed.
static const std::string LongTitle = " " + std::string(249, 'A') + std::string(5, ' ') + std::string(45, 'B');

// One row for each fixture, in the order the list should have. A row with listed false must be
// absent, and its label is then not looked at. LongTitle is 1 space, 249 letters A and 5 spaces,
// 255 characters in all, so its letters B fall beyond the cut and trimming leaves the 249 letters.
static const struct {
    std::string title;
    DWORD exStyle;
    int show;
    DWORD added;         // style bits set once it is shown
    bool listed;
    std::string label;
} ListedCases[] = {
    /* title                                      exStyle            show              added        listed  label, topmost first */
    { "Plain fixture",                            0,                 SW_SHOWNORMAL,    0,           true,   "Plain fixture" },
    { "Hidden fixture",                           0,                 SW_HIDE,          0,           false,  "" },
    { "Tool window fixture",                      WS_EX_TOOLWINDOW,  SW_SHOWNORMAL,    0,           false,  "" },
    { "  Minimized fixture  ",                    0,                 SW_SHOWMINIMIZED, 0,           true,   MinimizedLabel("Minimized fixture") },
    { "  Maximized fixture  ",                    0,                 SW_SHOWMAXIMIZED, 0,           true,   MaximizedLabel("Maximized fixture") },
    { OwnTitle,                                   0,                 SW_SHOWNORMAL,    0,           false,  "" },
    { "liste de fen\xEAtre active",               0,                 SW_SHOWNORMAL,    0,           true,   "liste de fen\xEAtre active" },
    { " " + OwnTitle + " ",                       0,                 SW_SHOWNORMAL,    0,           true,   OwnTitle },
    { "",                                         0,                 SW_SHOWNORMAL,    0,           false,  "" },
    // Tested untrimmed, so not empty: listed with an empty label, or the state word alone.
    { "   ",                                      0,                 SW_SHOWNORMAL,    0,           true,   "" },
    { "  ",                                       0,                 SW_SHOWMINIMIZED, 0,           true,   MinimizedLabel("") },
    // Both state bits: the maximized word wins.
    { "  Both states  ",                          0,                 SW_SHOWMINIMIZED, WS_MAXIMIZE, true,   MaximizedLabel("Both states") },
    { "\tTabs stay\t",                            0,                 SW_SHOWNORMAL,    0,           true,   "\tTabs stay\t" },
    { "Line one\nline two",                       0,                 SW_SHOWNORMAL,    0,           true,   "Line one\nline two" },
    { LongTitle,                                  0,                 SW_SHOWNORMAL,    0,           true,   std::string(249, 'A') },
};

TEST(WindowList, LabelsAndHandlesFollowTheFixturesInZOrder)
{
    // Held through pointers so that a fixture keeps its address while the vector grows, and so
    // that all of them stay open until the test ends.
    std::vector<std::unique_ptr<Fixture>> fixtures;
    std::vector<HWND> topFirst;
    for (const auto& row : ListedCases) {
        fixtures.push_back(std::make_unique<Fixture>());
        FixtureOptions options;
        options.title = row.title;
        options.exStyle = row.exStyle;
        options.show = row.show;
        ASSERT_TRUE(OpenFixture(*fixtures.back(), options));
        HWND window = fixtures.back()->window;
        if (row.added) {
            // The bits are written straight into the style of a window that is already shown,
            // since showing it minimized and then maximized would leave only one of the two
            // states. The check that follows makes sure the window kept them, or the row would
            // test nothing.
            SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(StyleOf(window) | row.added));
            ASSERT_EQ(Hex(StyleOf(window) & row.added), Hex(row.added)) << "the style of [" << row.title << "]";
        }
        topFirst.push_back(window);
    }
    // Stacked so that the table's first row is the topmost, whatever showing them did to the order.
    // Wine can still raise the last shown fixture a moment later, as its activation comes back from
    // the X server: stack again until the order has held for a while.
    auto fixturesTopFirst = [&] {
        // Walks the top-level windows from the top down and keeps only the fixtures, so that other
        // windows of the desktop lying between them do not matter. Hidden fixtures are met too, as
        // they have a place in the order like the rest.
        std::vector<HWND> stacked;
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
            if (std::find(topFirst.begin(), topFirst.end(), window) != topFirst.end())
                stacked.push_back(window);
        return stacked;
    };
    std::vector<HWND> stacked;
    WaitUntil([&] {
        // Goes through the table backwards because each call puts its window above the earlier
        // ones: for rows A, B, C the calls raise C, then B, then A, and A ends on top.
        // SWP_NOACTIVATE keeps the stacking from causing activations of its own.
        for (auto window = topFirst.rbegin(); window != topFirst.rend(); ++window)
            SetWindowPos(*window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The pause comes before the order is read, so that a late raise shows up in this turn and
        // causes another, instead of passing unseen and upsetting the order after the check.
        Sleep(200);
        // Keeps the order last read, so that the assertion after the wait can print it when the
        // fixtures never settled.
        return (stacked = fixturesTopFirst()) == topFirst;
    });
    ASSERT_EQ(stacked, topFirst) << "the fixtures could not be stacked in the table's order";

    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    std::vector<ListItem> items = ListItems(list);
    ASSERT_FALSE(items.empty());

    // The increment gives 1 the first time a handle is met and 2 the second, so a duplicate fails
    // at the very item that repeats it.
    std::map<uint32_t, int> seen;
    for (const auto& item : items)
        EXPECT_EQ(++seen[item.data], 1) << "handle " << Hex(item.data) << " [" << item.text << "] listed twice";

    // The fixtures' items in list order against the table's listed rows, in table order.
    std::vector<std::string> expected, listed;
    // Collects the labels in table order, which the stacking made the same as the order from top
    // to bottom. Rows that should not be listed are checked here one by one, so that a failure
    // names the title concerned.
    for (size_t i = 0; i < fixtures.size(); i++) {
        const auto& row = ListedCases[i];
        int at = IndexOf(items, fixtures[i]->window);
        if (row.listed)
            expected.push_back(row.label);
        else
            EXPECT_LT(at, 0) << "the fixture titled [" << row.title << "] should not be listed, yet item " << at
                             << " is [" << (at >= 0 ? items[at].text : "") << "]";
    }
    // Takes the fixtures' labels in the order of the list and passes over other windows of the
    // desktop. Comparing the two vectors thus checks the texts, the relative order and the absence
    // of unwanted fixtures at once.
    for (const auto& item : items)
        for (const auto& fixture : fixtures)
            if (item.data == HandleOf(fixture->window))
                listed.push_back(item.text);
    EXPECT_EQ(listed, expected) << "the fixtures' labels in list order; the whole list: " << Labels(items);

    EXPECT_EQ(ListSelectedIndex(list), 0);
    // The whole state is compared, not just the selected bit, so any further state bit on item 0
    // fails, and so does any bit at all on the items after it.
    EXPECT_EQ(items[0].state, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    for (size_t i = 1; i < items.size(); i++)
        EXPECT_EQ(items[i].state, 0u) << "item " << i << " [" << items[i].text << "]";
}

// A title longer than 255 characters is read back cut, so it no longer equals the program's own: the
// program knows its window by its handle as well.
TEST(WindowList, AProgramTitledBeyondWhatIsReadDoesNotListItself)
{
    Program program;
    // 300 characters are well beyond the 255 that are read back, so a comparison of titles alone
    // would set 255 characters against 300 and take the program's window for a foreign one.
    ASSERT_TRUE(LaunchReady(program, "\"" + std::string(300, 'x') + "\""));
    std::vector<ListItem> items = ListItems(Control(program, ListId));
    EXPECT_EQ(IndexOf(items, program.main), -1) << "the program lists itself: " << Labels(items);
}

// The LPARAM carries the address of the caller's vector. That may be a local variable, because
// EnumWindows returns only after its last callback. Returning TRUE keeps the enumeration going;
// FALSE would end it at the first window.
static BOOL CALLBACK AddTopLevelWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// Every titled top-level window that EnumWindows hands over, but this one.
static std::set<uint32_t> TitledTopLevelWindowsBut(HWND own)
{
    std::vector<HWND> windows;
    EnumWindows(AddTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    std::set<uint32_t> titled;
    // Room for one character and the terminator is enough, as only the difference between an empty
    // and a nonempty title counts: a long title is cut to one character and still returns 1.
    wchar_t title[2];
    for (HWND window : windows)
        if (window != own && GetWindowTextW(window, title, 2) > 0)
            titled.insert(HandleOf(window));
    return titled;
}

// Turns the handles of a failed comparison into readable text. The list data holds 32 bits, which
// is all that is significant in a window handle, so widening it gives a usable HWND again. The
// title starts out empty, so a window that has gone meanwhile prints as empty brackets.
static std::string Handles(const std::set<uint32_t>& handles)
{
    std::string text;
    for (uint32_t handle : handles) {
        char title[64] = "";
        GetWindowTextA(reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)), title, sizeof title);
        text += Hex(handle) + " [" + title + "] ";
    }
    return text;
}

// With no condition set, the list holds what EnumWindows hands over: every titled top-level window of
// the desktop, hidden ones included, but the program's own, and no other (no message-only window).
TEST(WindowList, WithNoConditionItHoldsEveryTitledTopLevelWindowOfTheDesktop)
{
    Fixture shown, hidden;
    ASSERT_TRUE(OpenFixture(shown, { "Fixture shown" }));
    FixtureOptions options;
    options.title = "Fixture hidden";
    options.show = SW_HIDE;
    ASSERT_TRUE(OpenFixture(hidden, options));
    Program program;
    ASSERT_TRUE(LaunchReady(program, FilterParameters("0;0;0;0")));
    HWND list = Control(program, ListId);
    // Windows come and go around a refresh (Wine's own helpers): compared again until both agree.
    std::set<uint32_t> listed, expected;
    // Each turn refreshes the program first and then takes both sets close together, which leaves
    // little time for a window to come or go between them. A refresh that gets no reply in time
    // counts as a disagreement, and the next turn tries again.
    bool same = WaitUntil([&] {
        DWORD_PTR ignored;
        if (!SendMessageTimeoutA(program.main, WM_COMMAND, RefreshCommand, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored))
            return false;
        // Emptied on each turn; otherwise handles from an earlier turn would pile up and a window
        // that has closed since would keep the sets apart until the timeout.
        listed.clear();
        for (const ListItem& item : ListItems(list))
            listed.insert(item.data);
        expected = TitledTopLevelWindowsBut(program.main);
        return listed == expected;
    });
    std::set<uint32_t> extra, missing;
    // The difference is taken both ways, so that the message tells windows listed wrongly from
    // windows left out. set_difference needs sorted input, which a std::set provides.
    std::set_difference(listed.begin(), listed.end(), expected.begin(), expected.end(), std::inserter(extra, extra.end()));
    std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(), std::inserter(missing, missing.end()));
    EXPECT_TRUE(same) << "listed, not handed over by EnumWindows: " << Handles(extra) << "; missing: " << Handles(missing);
    // Equal sets alone would prove little if both lacked the fixtures, for instance if both were
    // empty. These two counts make sure that a shown and a hidden window really took part.
    EXPECT_EQ(listed.count(HandleOf(shown.window)), 1u);
    EXPECT_EQ(listed.count(HandleOf(hidden.window)), 1u);
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

// ---- the list on the screen ----

// The pixels of a rectangle of the screen, as the desktop shows them.
static std::vector<uint32_t> ScreenPixels(const RECT& rect)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    // The negative height asks for rows from top to bottom. At 32 bits a pixel a row needs no
    // padding, so the bitmap is exactly width times height values: 80 by 16 pixels give 1280.
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint32_t> pixels;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // The pixels are copied out while the bitmap exists, because bits points into memory that
        // goes away with it. When the bitmap or the copy fails the vector stays empty, which the
        // caller takes as an unreadable screen.
        if (BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY))
            pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + width * height);
        // A bitmap must not be deleted while it is selected into a device context, so the former
        // object goes back in first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Nothing of the list is left to paint, and its thread has answered a message after that paint.
static bool ListPainted(HWND list)
{
    RECT update;
    DWORD_PTR ignored;
    // The update region can be empty while the list is still inside its paint handler. WM_NULL
    // does nothing, but the list's thread can only answer it once it is back from that handler, so
    // the order of the two steps matters.
    return WaitUntil([&] { return !GetUpdateRect(list, &update, FALSE); }) &&
           SendMessageTimeoutA(list, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored);
}

struct RepaintCase {
    const char* name;
    int others;   // fixtures opened besides the retitled one: more than a page's worth gives a scroll bar
};

static const RepaintCase RepaintCases[] = {
    /* name                 others */
    { "ItemsOnOnePage",     0 },
    { "ItemsBeyondAPage",   30 },
};

static void PrintTo(const RepaintCase& row, std::ostream* out) { *out << row.name; }

class Repainted : public testing::TestWithParam<RepaintCase> {};

// A refresh paints the rebuilt list on the screen: the row of a window whose title changed shows the
// new title, whether the list has a scroll bar or not.
TEST_P(Repainted, ARefreshShowsTheNewTitleOnTheScreen)
{
    const RepaintCase& row = GetParam();
    std::vector<std::unique_ptr<Fixture>> others;
    for (int i = 0; i < row.others; i++) {
        others.push_back(std::make_unique<Fixture>());
        ASSERT_TRUE(OpenFixture(*others.back(), { "Other fixture " + std::to_string(i) }));
    }
    // Opened after the others so that it is listed first. Its row is then in view even with 30
    // more below it, and it keeps the same place on the screen through the refresh.
    Fixture retitled;
    ASSERT_TRUE(OpenFixture(retitled, { "iiii" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    int index = IndexOf(ListItems(list), retitled.window);
    ASSERT_EQ(index, 0) << "the fixture opened last is topmost after the program: " << Labels(ListItems(list));
    // Makes sure that the row sets up what its name says: no scroll bar without other fixtures,
    // one with 30 of them. Otherwise both rows could pass while testing the same layout.
    EXPECT_EQ((GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0, row.others > 0) << "the list's scroll bar";
    RECT rect;
    ASSERT_TRUE(ItemRectOnScreen(list, index, rect));
    ASSERT_TRUE(ListPainted(list));
    // Taken only after the list has finished painting, since a half-painted row would differ from
    // the later picture for the wrong reason. The rectangle measured for the old label is used
    // again below, so both pictures show the same spot.
    std::vector<uint32_t> before = ScreenPixels(rect);
    ASSERT_FALSE(before.empty()) << "the screen cannot be read";

    SetWindowTextA(retitled.window, "WWWWWWWWWWWWWWWWWWWW");
    DWORD_PTR ignored;
    // SendMessageTimeoutA returns after the refresh command has been handled, so the list can be
    // read at once, without a wait.
    ASSERT_TRUE(SendMessageTimeoutA(program.main, WM_COMMAND, RefreshCommand, 0, SMTO_ABORTIFHUNG, DefaultTimeoutMs, &ignored));
    // Separates the contents from the picture: once the list is known to hold the new text, equal
    // pixels further down can only mean that the row was not painted again.
    ASSERT_EQ(ListItems(list).at(index).text, "WWWWWWWWWWWWWWWWWWWW");
    ASSERT_TRUE(ListPainted(list));
    EXPECT_NE(ScreenPixels(rect), before) << "the row still shows the old title";
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Rows, Repainted, testing::ValuesIn(RepaintCases), RowName());

// ---- long labels on the screen ----

// The column of the last pixel that differs from the rectangle's right edge, in any of its rows: where
// the drawn text ends.
static int DrawnTextEnd(const std::vector<uint32_t>& pixels, int width)
{
    int end = -1;
    for (size_t i = 0; i < pixels.size(); i++) {
        int x = static_cast<int>(i % width);
        if (x > end && pixels[i] != pixels[i - x + width - 1])
            end = x;
    }
    return end;
}

struct LongLabel {
    const char* name;
    std::wstring title;   // "Visible" and characters that show as nothing
};

static void PrintTo(const LongLabel& row, std::ostream* out) { *out << row.name; }

static const wchar_t MaximizedWordUtf16[] = L" - Maximis\u00E9";

// Left-to-right embeddings: Wine draws them as nothing, where it gives right-to-left ones a few pixels
// each.
static const LongLabel LongLabelRows[] = {
    // 200 embeddings opened, which the label closes before the state word: 418 units in all.
    { "ClosingMarksAddHundreds", L"Visible" + std::wstring(200, L'\u202A') },
    // 255 units, as long as a title is read: 266 with the state word.
    { "TwoHundredFiftyFiveUnits", L"Visible" + std::wstring(248, L'\u200B') },
    // Cut inside an embedding, which the label then closes.
    { "CutInsideAnEmbedding", L"Visible" + std::wstring(200, L'\u200B') + L'\u202A' + std::wstring(47, L'\u200B') },
};

class LongLabels : public testing::TestWithParam<LongLabel> {};

// Windows' list-view draws the first 259 units of an item's text, so a label is cut to fit them with its
// state word. Wine's draws the whole text (418 units drawn): here a maximized window whose title ends in
// characters that show as nothing draws as the label of the title alone, the word whole after it, and
// the item's text is within 259 units.
TEST_P(LongLabels, TheStateWordIsDrawnAfterALongTitle)
{
    const LongLabel& row = GetParam();
    Fixture alone, longer, plain;
    FixtureOptions options;
    options.show = SW_SHOWMAXIMIZED;
    options.unicodeTitle = L"Visible";
    ASSERT_TRUE(OpenFixture(alone, options));
    options.unicodeTitle = row.title;
    ASSERT_TRUE(OpenFixture(longer, options));
    ASSERT_TRUE(OpenFixture(plain, { "Plain fixture, selected" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    std::vector<ListItem> items = ListItems(list);
    int aloneAt = IndexOf(items, alone.window), longerAt = IndexOf(items, longer.window);
    ASSERT_TRUE(aloneAt > 0 && longerAt > 0) << Labels(items);
    std::wstring label = ListTextsUtf16(list).at(longerAt);
    EXPECT_LE(label.size(), 259u) << "the label has " << label.size() << " units";
    EXPECT_EQ(label.substr(0, 7), L"Visible");
    EXPECT_TRUE(label.size() > 11 && label.substr(label.size() - 11) == MaximizedWordUtf16) << Printable(label);

    ASSERT_TRUE(MoveMouse({ 0, 0 }));
    ASSERT_TRUE(ListPainted(list));
    RECT aloneRect, longerRect;
    ASSERT_TRUE(ItemRectOnScreen(list, aloneAt, aloneRect));
    ASSERT_TRUE(ItemRectOnScreen(list, longerAt, longerRect));
    std::vector<uint32_t> drawnAlone = ScreenPixels(aloneRect), drawnLonger = ScreenPixels(longerRect);
    ASSERT_FALSE(drawnAlone.empty()) << "the screen cannot be read";
    int width = aloneRect.right - aloneRect.left;
    EXPECT_EQ(DrawnTextEnd(drawnLonger, width), DrawnTextEnd(drawnAlone, width))
        << "where the text drawn ends, from the label's left edge, with the long title and with the title alone";
    EXPECT_TRUE(drawnLonger == drawnAlone) << "the two rows are drawn differently";
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Titles, LongLabels, testing::ValuesIn(LongLabelRows), RowName());

TEST(WindowList, ArrowsMoveTheSelectionAndF5RebuildsTheList)
{
    Fixture first, second, third;
    ASSERT_TRUE(OpenFixture(first, { "First fixture" }));
    ASSERT_TRUE(OpenFixture(second, { "Second fixture" }));
    ASSERT_TRUE(OpenFixture(third, { "Third fixture" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    ASSERT_GE(ListItems(list).size(), 3u);

    const struct {
        WORD key;
        int selected;
    } Moves[] = {
        /* key      selected after it */
        { VK_DOWN,  1 },
        { VK_DOWN,  2 },
        { VK_UP,    1 },
    };
    // The moves build on each other from item 0: down to 1, down to 2, up to 1. Ending away from
    // item 0 is useful later, because the refresh puts the selection back there and so can be told
    // from a list that was left alone.
    for (const auto& move : Moves) {
        ASSERT_TRUE(PressKey(program.main, move.key));
        EXPECT_TRUE(WaitUntil([&] { return ListSelectedIndex(list) == move.selected; }))
            << "expected item " << move.selected << " selected, saw " << ListSelectedIndex(list);
    }
    std::vector<ListItem> items = ListItems(list);
    for (size_t i = 0; i < items.size(); i++)
        EXPECT_EQ(items[i].state & LVIS_SELECTED, i == 1 ? static_cast<UINT>(LVIS_SELECTED) : 0u) << "item " << i;

    // The list is not kept up to date by itself: a new window and a closed one wait for F5.
    Fixture late;
    ASSERT_TRUE(OpenFixture(late, { "Fixture opened after start-up" }));
    AskFixtureToClose(first);
    // The close request is only a request, so the window has to be really gone before the list is
    // read; only then does finding it there show that the list is stale.
    ASSERT_TRUE(WaitUntil([&] { return FixtureGone(first); }));
    items = ListItems(list);
    EXPECT_LT(IndexOf(items, late.window), 0) << "listed before any refresh";
    EXPECT_GE(IndexOf(items, first.window), 0) << "dropped before any refresh";
    EXPECT_EQ(ListSelectedIndex(list), 1);

    ASSERT_TRUE(PressKey(program.main, VK_F5));
    std::string lateLabel = late.options.title;
    // Waits for the rebuilt list to hold the new fixture under its label before anything else is
    // read, since the key press returns without waiting for the refresh.
    ASSERT_TRUE(WaitForRebuiltList(list, late.window, &lateLabel));
    items = ListItems(list);
    EXPECT_LT(IndexOf(items, first.window), 0) << "the closed fixture is still listed: " << Labels(items);
    int lateAt = IndexOf(items, late.window), thirdAt = IndexOf(items, third.window),
        secondAt = IndexOf(items, second.window);
    EXPECT_TRUE(lateAt < thirdAt && thirdAt < secondAt)
        << "expected the new fixture, then the third, then the second, topmost first; list " << Labels(items);
    EXPECT_EQ(items[0].state, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_TRUE(IsRunning(program));
}

// ---- switching ----

enum SwitchWay { ByEnter, ByClickingTheButton, BySpaceOnTheButton };

// Performs the switch in one of three ways, each starting with the focus on the list. Space acts
// on the focused button, so it is sent only when Tab has really reached the button; otherwise the
// failure to get there is returned.
static testing::AssertionResult PressSwitch(Program& program, SwitchWay way)
{
    if (way == ByEnter)
        return PressKey(program.main, VK_RETURN);
    if (way == ByClickingTheButton)
        return ClickControl(program, SwitchId);
    testing::AssertionResult focused = TabToControl(program, 1, SwitchId);   // from the list
    return focused ? PressKey(program.main, VK_SPACE) : focused;
}

struct SwitchCase {
    const char* name;
    SwitchWay way;
    int show;          // the target's state before the switch
    bool zoomed;       // its state after: never minimized, maximized only if it was
};

// A minimized target has to come back as a normal window and a maximized one has to stay
// maximized. A switch that restored every target alike would fail on the maximized row.
static const SwitchCase SwitchCases[] = {
    /* name                                way                   show              zoomed after */
    { "EnterOnANormalWindow",              ByEnter,              SW_SHOWNORMAL,    false },
    { "EnterOnAMinimizedWindow",           ByEnter,              SW_SHOWMINIMIZED, false },
    { "EnterOnAMaximizedWindow",           ByEnter,              SW_SHOWMAXIMIZED, true },
    { "ButtonClickedOnAMinimizedWindow",   ByClickingTheButton,  SW_SHOWMINIMIZED, false },
    { "SpaceOnTheButtonOnANormalWindow",   BySpaceOnTheButton,   SW_SHOWNORMAL,    false },
};

static void PrintTo(const SwitchCase& row, std::ostream* out) { *out << row.name; }

class Switching : public testing::TestWithParam<SwitchCase> {};

TEST_P(Switching, BringsTheSelectedWindowForwardRestoredAndEnds)
{
    const SwitchCase& row = GetParam();
    FixtureOptions target;
    target.title = "Switching target";
    target.show = row.show;
    Fixture fixture, cover;
    ASSERT_TRUE(OpenFixture(fixture, target));
    ASSERT_TRUE(OpenFixture(cover, { "Fixture above the target" }));   // so that the target is not item 0
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    // With the cover as item 0, the target must be selected explicitly. A program that ignored the
    // selection and took the first item would bring the cover forward and fail.
    int at = IndexOf(ListItems(Control(program, ListId)), fixture.window);
    ASSERT_GT(at, 0) << "the target should be listed below the cover";
    ASSERT_TRUE(SelectWindow(program, fixture.window));

    ASSERT_TRUE(PressSwitch(program, row.way));
    EXPECT_TRUE(EndedCleanly(program));
    // The foreground can change a little after the program has ended, so it is waited for. The
    // state checks come after it, when the target has been restored.
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == fixture.window; }))
        << "the foreground is " << GetForegroundWindow() << " [" << WindowText(GetForegroundWindow())
        << "], not the target " << fixture.window;
    EXPECT_FALSE(IsIconic(fixture.window)) << "the target is still minimized";
    EXPECT_EQ(IsZoomed(fixture.window) != FALSE, row.zoomed);
    EXPECT_FALSE(IsIconic(cover.window));
}

INSTANTIATE_TEST_SUITE_P(Ways, Switching, testing::ValuesIn(SwitchCases), RowName());

TEST(Switching, EnterOnAWindowClosedSinceTheRefreshJustEnds)
{
    Fixture gone, cover;
    ASSERT_TRUE(OpenFixture(gone, { "Fixture closed after the refresh" }));
    ASSERT_TRUE(OpenFixture(cover, { "Fixture that stays" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    int at = IndexOf(ListItems(list), gone.window);
    ASSERT_GT(at, 0);
    // The entry is selected while its window still exists. After the window closes, the list keeps
    // both the entry and its position, so Enter works on a handle that no longer belongs to the
    // fixture.
    ASSERT_TRUE(SelectWindow(program, gone.window));
    AskFixtureToClose(gone);
    ASSERT_TRUE(WaitUntil([&] { return FixtureGone(gone); }));
    ASSERT_EQ(IndexOf(ListItems(list), gone.window), at) << "the list changed without a refresh";

    ASSERT_TRUE(PressKey(program.main, VK_RETURN));
    EXPECT_TRUE(EndedCleanly(program));
    // The window that stays must come through untouched: neither minimized, maximized, hidden nor
    // asked to close in place of the one that is gone.
    EXPECT_FALSE(IsIconic(cover.window));
    EXPECT_FALSE(IsZoomed(cover.window));
    EXPECT_TRUE(IsWindowVisible(cover.window));
    EXPECT_EQ(cover.closeRequests, 0);
}

// ---- minimize all ----

static testing::AssertionResult PressMinimizeAll(Program& program, bool click)
{
    // The button is the second Tab stop after the list, one beyond the switch button. As with the
    // switch, Space is sent only once the focus is known to be there.
    if (click)
        return ClickControl(program, MinimizeAllId);
    testing::AssertionResult focused = TabToControl(program, 2, MinimizeAllId);   // from the list
    return focused ? PressKey(program.main, VK_SPACE) : focused;
}

struct MinimizeAllWay {
    const char* name;
    bool click;        // else Space on the focused button
};

static const MinimizeAllWay MinimizeAllWays[] = {
    { "ButtonClicked",     true },
    { "SpaceOnTheButton",  false },
};

static void PrintTo(const MinimizeAllWay& row, std::ostream* out) { *out << row.name; }

class MinimizeAll : public testing::TestWithParam<MinimizeAllWay> {};

TEST_P(MinimizeAll, MinimizesTheListedWindowsOnlyAndEnds)
{
    // Five fixtures cover the cases: two that are listed and must be minimized, a hidden one, a
    // tool window, and one opened too late to be listed. The options object is reused, so a value
    // set for one fixture carries over to the next unless it is replaced.
    Fixture normal, maximized, hidden, manager;
    ASSERT_TRUE(OpenFixture(normal, { "Listed normal fixture" }));
    FixtureOptions options;
    options.title = "Listed maximized fixture";
    options.show = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(OpenFixture(maximized, options));
    options.title = "Hidden fixture";
    options.show = SW_HIDE;
    ASSERT_TRUE(OpenFixture(hidden, options));
    // A tool window: not listed, yet noted as the program manager, which minimize all brings forward.
    options.title = "PROGRAM manager";
    options.show = SW_SHOWNORMAL;
    options.exStyle = WS_EX_TOOLWINDOW;
    ASSERT_TRUE(OpenFixture(manager, options));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    std::vector<ListItem> items = ListItems(Control(program, ListId));
    ASSERT_GE(IndexOf(items, normal.window), 0) << Labels(items);
    ASSERT_GE(IndexOf(items, maximized.window), 0) << Labels(items);
    Fixture late;   // after the last refresh: left alone
    ASSERT_TRUE(OpenFixture(late, { "Fixture opened after start-up" }));

    ASSERT_TRUE(PressMinimizeAll(program, GetParam().click));
    EXPECT_TRUE(EndedCleanly(program));
    // The listed windows are waited for first. By the time they are minimized, the checks below
    // that the others were spared mean something; made earlier, they would pass simply because
    // nothing had happened yet.
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(normal.window) && IsIconic(maximized.window); }))
        << "minimized: normal " << IsIconic(normal.window) << ", maximized " << IsIconic(maximized.window);
    EXPECT_FALSE(IsIconic(manager.window)) << "the tool window was minimized";
    EXPECT_FALSE(IsIconic(hidden.window)) << "the hidden window was minimized";
    EXPECT_FALSE(IsWindowVisible(hidden.window)) << "the hidden window was shown";
    EXPECT_FALSE(IsIconic(late.window)) << "a window opened after the refresh was minimized";
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == manager.window; }))
        << "the foreground is " << GetForegroundWindow() << " [" << WindowText(GetForegroundWindow())
        << "], not the program manager " << manager.window;
}

INSTANTIATE_TEST_SUITE_P(Ways, MinimizeAll, testing::ValuesIn(MinimizeAllWays), RowName());

// ---- the popup menu ----

static const DWORD Boxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;

struct MenuStateCase {
    const char* name;
    DWORD style;
    int show;
    bool grayed[3];   // the minimize, restore and maximize items
};

static const MenuStateCase MenuStateCases[] = {
    /* name                                 style                                                  show              min.   restore max. */
    { "OverlappedWindow",                   WS_OVERLAPPEDWINDOW,                                   SW_SHOWNORMAL,    { false, false, false } },
    { "DialogBox",                          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,    SW_SHOWNORMAL,    { true,  true,  true } },
    // Restore follows the sizing border, not the minimized state.
    { "MinimizeBoxOnlyMinimized",           WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,              SW_SHOWMINIMIZED, { false, true,  true } },
    { "SizingBorderOnly",                   WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,               SW_SHOWNORMAL,    { true,  false, true } },
    { "MaximizeBoxOnly",                    WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX,              SW_SHOWNORMAL,    { true,  true,  false } },
};

static void PrintTo(const MenuStateCase& row, std::ostream* out) { *out << row.name; }

// Returns void because the ASSERT macros leave the function with a plain return. A failure here
// ends only this helper: the calling test goes on and can still close the menu.
static void CheckMenuStates(HWND menu, const bool (&grayed)[3])
{
    std::vector<MenuItem> items;
    ASSERT_TRUE(ReadPopupMenu(menu, items)) << "the probe DLL did not answer";
    ASSERT_EQ(items.size(), std::size(PopupCommands));
    for (size_t i = 0; i < items.size(); i++) {
        // The first three items follow the window's boxes and border, and the rest must be
        // enabled. The test of i comes first since grayed has just three elements.
        bool expected = i < 3 && grayed[i];
        EXPECT_EQ(items[i].id, PopupCommands[i]);
        EXPECT_EQ((items[i].state & MFS_GRAYED) != 0, expected)
            << "item " << i + 1 << " (command " << items[i].id << ") expected " << (expected ? "grayed" : "enabled")
            << ", state " << Hex(items[i].state);
    }
}

// Each window against each way of opening the menu, in a program of its own.
class PopupMenu : public testing::TestWithParam<std::tuple<MenuStateCase, OpeningWay>> {};

TEST_P(PopupMenu, WindowItemsFollowTheSelectedWindowsBoxesAndBorder)
{
    const MenuStateCase& row = std::get<0>(GetParam());
    const OpeningWay& opening = std::get<1>(GetParam());
    FixtureOptions options;
    options.title = "Fixture for the popup states";
    options.style = row.style;
    options.show = row.show;
    Fixture target, decoy;
    ASSERT_TRUE(OpenFixture(target, options));
    // Above it, with the boxes it lacks: a menu read for the wrong window differs in every window item.
    FixtureOptions opposite;
    opposite.title = "Fixture with the opposite boxes";
    // Inverts only the three bits in Boxes. For SizingBorderOnly the decoy gets both boxes and no
    // sizing border, so its first three items would be enabled, grayed, enabled where the target's
    // are grayed, enabled, grayed.
    opposite.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | (~row.style & Boxes);
    ASSERT_TRUE(OpenFixture(decoy, opposite));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    int at = IndexOf(ListItems(list), target.window);
    ASSERT_GT(at, 0) << "the target should be listed below the decoy";

    if (opening.way == ByRightClick) {
        // From item 0, where start-up leaves the selection, so that the click itself must select the entry.
        ASSERT_TRUE(WaitUntil([&] { return ListSelectedIndex(list) == 0; }));
    } else {
        ASSERT_TRUE(SelectWindow(program, target.window));
    }
    HWND menu = nullptr;
    ASSERT_TRUE(OpenPopup(program, opening.way, at, menu));
    // Holds for all three ways: the keys must leave the selection on the target, and the
    // right-click must have moved it there from item 0.
    EXPECT_EQ(ListSelectedIndex(list), at) << "the entry under the pointer is not the selected one";
    CheckMenuStates(menu, row.grayed);
    // An open menu takes the keyboard, so this Escape closes the menu and does not reach the list,
    // where it would end the program. The check that the program still runs relies on that.
    SendKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !VisiblePopupMenu(program.info.dwProcessId); })) << "the menu stayed open";
    ASSERT_TRUE(IsRunning(program));
}

INSTANTIATE_TEST_SUITE_P(Windows, PopupMenu,
                         testing::Combine(testing::ValuesIn(MenuStateCases), testing::ValuesIn(Openings)),
                         [](const testing::TestParamInfo<PopupMenu::ParamType>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so the two row names are joined, as in
                             // DialogBoxByShiftF10. The 5 windows and 3 ways give 15 tests.
                             return std::string(std::get<0>(info.param).name) + "By" + std::get<1>(info.param).name;
                         });

TEST(PopupMenu, RightClickActsOnTheEntryUnderThePointer)
{
    Fixture clicked, first;
    ASSERT_TRUE(OpenFixture(clicked, { "Fixture right-clicked" }));
    ASSERT_TRUE(OpenFixture(first, { "Fixture selected at start-up" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND list = Control(program, ListId);
    int at = IndexOf(ListItems(list), clicked.window);
    ASSERT_GT(at, 0);
    ASSERT_EQ(ListSelectedIndex(list), 0);

    HWND menu = nullptr;
    ASSERT_TRUE(OpenPopup(program, ByRightClick, at, menu));
    // Close is chosen because it leaves a plain trace on whichever window received it: the clicked
    // fixture disappears, while the one selected at start-up counts its close requests and must
    // still be at 0.
    ASSERT_TRUE(ChoosePopupItem(program, menu, PopupPosition(CloseCommand)));
    EXPECT_TRUE(WaitUntil([&] { return FixtureGone(clicked); })) << "the right-clicked fixture did not close";
    EXPECT_EQ(first.closeRequests, 0) << "the fixture selected before the click was asked to close";
    EXPECT_TRUE(WaitForRebuiltList(list, clicked.window, nullptr));
    EXPECT_TRUE(IsRunning(program));
}

// ---- the popup's window actions ----

// The target lies below a cover, so that the rebuild that follows the action moves the selection.
static testing::AssertionResult OpenTargetAndProgram(Fixture& target, const FixtureOptions& options, Fixture& cover,
                                                     Program& program, int& at)
{
    testing::AssertionResult done = OpenFixture(target, options);
    if (done)
        done = OpenFixture(cover, { "Fixture above the target" });
    if (done)
        done = LaunchReady(program);
    if (!done)
        return done;
    at = IndexOf(ListItems(Control(program, ListId)), target.window);
    // Refuses both a missing target (-1) and one on top (0). In the latter case the selection
    // would be on item 0 before and after the action, and a rebuild could not be told from no
    // change.
    if (at <= 0)
        return testing::AssertionFailure() << "the target should be listed below the cover; it is item " << at;
    return SelectWindow(program, target.window);
}

struct ShowActionCase {
    const char* name;
    UINT command;       // the popup item chosen
    int show;           // the target's state before
    const char* word;   // its label's state word after, null for none
    bool iconic, zoomed;
};

// Each row starts from a state that the command has to change, so a command that did nothing would
// fail. The state words come from the expected texts, and a restored window must show its bare
// title.
static const ShowActionCase ShowActionCases[] = {
    /* name        command          show before       word after                        iconic zoomed */
    { "Minimize",  MinimizeCommand, SW_SHOWNORMAL,    ExpectedTexts[MinimizedWordText], true,  false },
    { "Restore",   RestoreCommand,  SW_SHOWMINIMIZED, nullptr,                          false, false },
    { "Maximize",  MaximizeCommand, SW_SHOWNORMAL,    ExpectedTexts[MaximizedWordText], false, true },
};

static void PrintTo(const ShowActionCase& row, std::ostream* out) { *out << row.name; }

class PopupActions : public testing::TestWithParam<ShowActionCase> {};

TEST_P(PopupActions, ShowItemsActOnTheSelectedWindowThenTheListShowsItsState)
{
    const ShowActionCase& row = GetParam();
    FixtureOptions options;
    options.title = "Target of the popup";
    options.show = row.show;
    Fixture target, cover;
    Program program;
    int at = -1;
    ASSERT_TRUE(OpenTargetAndProgram(target, options, cover, program, at));
    HWND menu = nullptr;
    ASSERT_TRUE(OpenPopup(program, ByShiftF10, at, menu));
    ASSERT_TRUE(ChoosePopupItem(program, menu, PopupPosition(row.command)));
    std::string label = row.word ? StateLabel(options.title, row.word) : options.title;
    // Waiting for the new label comes before the state checks, because the list is rebuilt after
    // the action: once the label is right, the window has already changed.
    EXPECT_TRUE(WaitForRebuiltList(Control(program, ListId), target.window, &label));
    EXPECT_EQ(IsIconic(target.window) != FALSE, row.iconic);
    EXPECT_EQ(IsZoomed(target.window) != FALSE, row.zoomed);
    EXPECT_FALSE(IsIconic(cover.window) || IsZoomed(cover.window)) << "the cover's state changed";
    EXPECT_TRUE(IsRunning(program)) << "the popup's window items do not end the program";
}

INSTANTIATE_TEST_SUITE_P(Items, PopupActions, testing::ValuesIn(ShowActionCases), RowName());

struct CloseActionCase {
    const char* name;
    bool refuse;        // the target answers WM_CLOSE without closing
};

static const CloseActionCase CloseActionCases[] = {
    { "WindowThatCloses",   false },
    { "WindowThatRefuses",  true },
};

static void PrintTo(const CloseActionCase& row, std::ostream* out) { *out << row.name; }

class PopupClose : public testing::TestWithParam<CloseActionCase> {};

// Runs the same steps against a target that closes and one that refuses, because the command only
// asks. Exactly one request must arrive in both cases, so a program that asked again, or that
// forced the window to close, would fail.
TEST_P(PopupClose, AsksTheSelectedWindowThenTheListDropsItIfItClosed)
{
    bool refuse = GetParam().refuse;
    FixtureOptions options;
    options.title = refuse ? "Target that refuses to close" : "Target that closes";
    options.refuseClose = refuse;
    Fixture target, cover;
    Program program;
    int at = -1;
    ASSERT_TRUE(OpenTargetAndProgram(target, options, cover, program, at));
    HWND menu = nullptr;
    ASSERT_TRUE(OpenPopup(program, ByShiftF10, at, menu));
    ASSERT_TRUE(ChoosePopupItem(program, menu, PopupPosition(CloseCommand)));
    // Selection back on item 0 shows the rebuild; the refusing window is in it still.
    EXPECT_TRUE(WaitForRebuiltList(Control(program, ListId), target.window, refuse ? &options.title : nullptr));
    EXPECT_EQ(target.closeRequests, 1);
    EXPECT_EQ(cover.closeRequests, 0);
    EXPECT_EQ(FixtureGone(target), !refuse);
    EXPECT_TRUE(IsRunning(program));
}

INSTANTIATE_TEST_SUITE_P(Targets, PopupClose, testing::ValuesIn(CloseActionCases), RowName());
