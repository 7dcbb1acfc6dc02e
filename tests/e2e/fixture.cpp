// Fixture windows: top-level windows of the driver, each on its own pumping thread, that can be told
// to hang, to refuse closing, or to close.
#include "e2e.h"

#include <cstdio>

// Opens real top-level windows for the end-to-end cases, each on a thread of its own, so that the
// driver can block, close or count on one while its own thread goes on. OpenFixture starts the
// thread and waits for its window; after that the driver steers it by posted private messages, and
// the window procedure answers through events and atomic counters in the Fixture, which it reaches
// through the window's user data. Destroying the window ends its message loop and so the thread.
// The filter helpers at the end build on this with four fixed windows.
static const char FixtureClass[] = "BrindelleE2eFixture";
static const wchar_t UnicodeFixtureClass[] = L"BrindelleE2eFixtureW";
static const UINT HangMessage = WM_APP + 1;      // stop pumping until released
static const UINT DestroyMessage = WM_APP + 2;   // close whatever refuseClose says
static const UINT FenceMessage = WM_APP + 3;     // counted once what came before it has been handled

// Shared by both window classes; `unicode` only picks the default procedure, which has to match
// the class. DefWindowProcA would take a UTF-16 title for ANSI bytes and cut it at the first zero
// byte.
static LRESULT FixtureMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool unicode)
{
    // Null for the messages that arrive during creation, before the user data is set; those fall
    // through to the default procedure, which doesn't need it.
    Fixture* fixture = reinterpret_cast<Fixture*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CLOSE:
        fixture->closeRequests++;
        if (!fixture->options.refuseClose)
            DestroyWindow(window);
        return 0;
    case HangMessage:
        fixture->hung = true;
        // Signalled after `hung` is set, so the flag already reads true when HangFixture returns.
        SetEvent(fixture->hangStarted);
        // Blocks inside the handler, which is what stops the pumping; wParam carries the limit in
        // milliseconds, so the hang ends even if nobody releases it.
        WaitForSingleObject(fixture->hangRelease, static_cast<DWORD>(wParam));
        fixture->hung = false;
        return 0;
    case DestroyMessage:
        DestroyWindow(window);
        return 0;
    case FenceMessage:
        fixture->fences++;
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The mask keeps the index within the 256 counters. Breaking instead of returning leaves
        // the key to the default procedure, so Alt+F4 still becomes a WM_CLOSE and is counted
        // there.
        fixture->keyDowns[wParam & 0xFF]++;
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return unicode ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

static LRESULT CALLBACK FixtureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FixtureMessage(window, message, wParam, lParam, false);
}

// A title in any script needs a Unicode window: an ANSI one is given its title as ANSI bytes.
static LRESULT CALLBACK UnicodeFixtureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FixtureMessage(window, message, wParam, lParam, true);
}

// Window classes belong to the process, so registering them once on the driver's side serves every
// fixture thread.
static void RegisterFixtureClass()
{
    static bool registered;
    if (registered)
        return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FixtureProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = FixtureClass;
    WNDCLASSW unicodeClass = {};
    unicodeClass.lpfnWndProc = UnicodeFixtureProc;
    unicodeClass.hInstance = windowClass.hInstance;
    unicodeClass.hCursor = windowClass.hCursor;
    unicodeClass.hbrBackground = windowClass.hbrBackground;
    unicodeClass.lpszClassName = UnicodeFixtureClass;
    registered = RegisterClassA(&windowClass) != 0 && RegisterClassW(&unicodeClass) != 0;
}

// What the opener hands to the new thread. `created` is signalled once the fixture's window handle
// is final, null when creation failed.
struct FixtureStart {
    Fixture* fixture;
    HANDLE created;
};

static DWORD WINAPI FixtureThread(void* data)
{
    FixtureStart* start = static_cast<FixtureStart*>(data);
    Fixture* fixture = start->fixture;
    const FixtureOptions& options = fixture->options;
    // Created hidden, so that the user data is set before any message needs it.
    int x = options.rect.left, y = options.rect.top;
    // The rectangle holds edges, not a size: the default { 60, 60, 460, 360 } gives a window of
    // 400 x 300 at 60, 60.
    int width = options.rect.right - options.rect.left, height = options.rect.bottom - options.rect.top;
    HWND window = options.unicodeTitle.empty()
        ? CreateWindowExA(options.exStyle, FixtureClass, options.title.c_str(), options.style & ~WS_VISIBLE, x, y, width,
                          height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)
        : CreateWindowExW(options.exStyle, UnicodeFixtureClass, options.unicodeTitle.c_str(), options.style & ~WS_VISIBLE,
                          x, y, width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window) {
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fixture));
        ShowWindow(window, options.show);
    }
    fixture->window = window;
    // Signalled on failure too, so the opener reports it at once instead of waiting out its
    // timeout.
    SetEvent(start->created);
    if (!window)
        return 1;
    MSG message;
    // Ends with the WM_QUIT that WM_DESTROY posts, or on an error (-1).
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

testing::AssertionResult OpenFixture(Fixture& fixture, const FixtureOptions& options)
{
    RegisterFixtureClass();
    fixture.options = options;
    fixture.hangStarted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    fixture.hangRelease = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    FixtureStart start = { &fixture, CreateEventA(nullptr, TRUE, FALSE, nullptr) };
    fixture.thread = CreateThread(nullptr, 0, FixtureThread, &start, 0, &fixture.threadId);
    if (fixture.thread)
        WaitForSingleObject(start.created, DefaultTimeoutMs);
    CloseHandle(start.created);
    if (!fixture.window)
        return testing::AssertionFailure() << "the fixture window [" << options.title << "] could not be created";
    // Its thread has handled what its show brought (its activation, which raises it), so that the window
    // does not take the foreground or the top of the Z order later, from a window made so after it.
    return FixtureCaughtUp(fixture);
}

testing::AssertionResult HangFixture(Fixture& fixture, DWORD maxMs)
{
    // An earlier release leaves the event signalled, and the new hang would end as soon as it
    // began.
    ResetEvent(fixture.hangRelease);
    // Posted, since a sent message would block the driver for the whole hang.
    PostMessageA(fixture.window, HangMessage, maxMs, 0);
    if (WaitForSingleObject(fixture.hangStarted, DefaultTimeoutMs) != WAIT_OBJECT_0)
        return testing::AssertionFailure() << "the fixture [" << fixture.options.title << "] did not start hanging";
    return testing::AssertionSuccess();
}

void ReleaseFixture(Fixture& fixture)
{
    if (fixture.hangRelease)
        SetEvent(fixture.hangRelease);
}

void AskFixtureToClose(Fixture& fixture) { PostMessageA(fixture.window, WM_CLOSE, 0, 0); }

// Posted messages come after sent ones (ShowWindowAsync's among them), so a posted fence that has been
// handled follows everything that reached the window before it.
testing::AssertionResult FixtureCaughtUp(Fixture& fixture)
{
    // Read before posting; read afterwards, it could already include this fence, and the wait
    // would never be met.
    int before = fixture.fences;
    if (!PostMessageA(fixture.window, FenceMessage, 0, 0))
        return testing::AssertionFailure() << "cannot post to the fixture [" << fixture.options.title << "]";
    if (!WaitUntil([&] { return fixture.fences > before; }))
        return testing::AssertionFailure() << "the fixture [" << fixture.options.title << "] did not catch up";
    return testing::AssertionSuccess();
}

bool FixtureGone(const Fixture& fixture)
{
    // The thread ends after its window is destroyed, so its end stands for the window's. A fixture
    // never opened counts as gone.
    return !fixture.thread || WaitForSingleObject(fixture.thread, 0) == WAIT_OBJECT_0;
}

Fixture::~Fixture()
{
    // Releasing comes first: a hang may last 30 s by default, longer than the 10 s waited below,
    // and the destroy message is handled only once pumping resumes.
    ReleaseFixture(*this);
    if (thread) {
        // Not WM_CLOSE, which a fixture with refuseClose would ignore.
        PostMessageA(window, DestroyMessage, 0, 0);
        if (WaitForSingleObject(thread, DefaultTimeoutMs) != WAIT_OBJECT_0)
            std::fprintf(stderr, "[e2e] the fixture [%s] did not end\n", options.title.c_str());
        CloseHandle(thread);
    }
    if (hangStarted)
        CloseHandle(hangStarted);
    if (hangRelease)
        CloseHandle(hangRelease);
}

// ---- the four that the filter tells apart ----

static const struct {
    const char* title;
    DWORD exStyle;
    int show;
} FilterFixtures[FilterFixtureCount] = {
    /* title                  ex style          show */
    { "Fixture plain",        0,                SW_SHOWNORMAL },
    { "Fixture hidden",       0,                SW_HIDE },
    { "Fixture tool window",  WS_EX_TOOLWINDOW, SW_SHOWNORMAL },
    { "Fixture minimized",    0,                SW_SHOWMINIMIZED },
};

// Stops at the first that fails; those already open are closed by the caller's array.
testing::AssertionResult OpenFilterFixtures(Fixture (&fixtures)[FilterFixtureCount])
{
    for (int f = 0; f < FilterFixtureCount; f++) {
        FixtureOptions options;
        options.title = FilterFixtures[f].title;
        options.exStyle = FilterFixtures[f].exStyle;
        options.show = FilterFixtures[f].show;
        testing::AssertionResult opened = OpenFixture(fixtures[f], options);
        if (!opened)
            return opened;
    }
    return testing::AssertionSuccess();
}

void ExpectListed(const std::vector<ListItem>& items, const Fixture (&fixtures)[FilterFixtureCount],
                  const bool (&listed)[FilterFixtureCount])
{
    for (int f = 0; f < FilterFixtureCount; f++) {
        bool found = IndexOf(items, fixtures[f].window) >= 0;
        // EXPECT rather than ASSERT, so one run reports every fixture that is wrong.
        EXPECT_EQ(found, listed[f]) << "[" << FilterFixtures[f].title << "] is " << (found ? "listed" : "not listed")
                                    << " among " << items.size();
    }
}

std::string FilterParameters(const char* filter)
{
    // A null filter gives no parameters at all, while an empty one still gives five groups, the
    // last empty. For "abc" the result is "" "" "" "" "abc".
    return filter ? std::string("\"\" \"\" \"\" \"\" \"") + filter + "\"" : std::string();
}
