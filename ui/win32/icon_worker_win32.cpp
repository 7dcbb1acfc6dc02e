// The icon worker thread: it finds a walk's icons one window after the other, off the message loop, and
// leaves each result under the lock for the main thread, which alone touches the images and the items.
// While it has nothing to do it waits on an event.
#include "ui/win32/icon_worker_win32.h"

#include "ui/win32/toolkit_win32.h"

// At the end the worker gets this long to stop between two windows. It may be inside a window's
// WM_GETICON, or reading a program's file, which a cold disk, a network share or a virus scanner can
// make take any time, holding the loader's lock or the heap's meanwhile: the libraries' clean-up in
// ExitProcess would wait for those. So the program never waits longer than this for it: a worker still
// at work is left to the process's TerminateProcess, which waits for nothing.
static const DWORD IconWorkerStopMs = 100;
static const SIZE_T IconWorkerStack = 256 * 1024;

// All of it under the lock but the event and the thread, which are set once.
static struct {
    CRITICAL_SECTION lock;
    HANDLE wake;                           // a walk was handed over, or the worker is to stop
    HANDLE thread;
    unsigned walk;                         // the newest walk: the worker leaves any other at once
    unsigned handedWalk;                   // the walk handed over, and its windows until the worker takes them
    std::vector<WindowHandle> handed;
    IconFinder finder;
    bool stopping;
    std::vector<IconResult> results;       // the worker's, in order, taken by the main thread up to next
    size_t next;
} shared;

// Each result is left under the lock, which also tells whether the walk is still the newest.
static bool LeaveResult(const IconResult& result)
{
    EnterCriticalSection(&shared.lock);
    shared.results.push_back(result);
    bool newest = result.walk == shared.walk && !shared.stopping;
    LeaveCriticalSection(&shared.lock);
    return newest;
}

static DWORD WINAPI IconWorker(void*)
{
    for (;;) {
        WaitForSingleObject(shared.wake, INFINITE);
        EnterCriticalSection(&shared.lock);
        unsigned walk = shared.handedWalk;
        std::vector<WindowHandle> windows;
        windows.swap(shared.handed);
        IconFinder finder = shared.finder;
        bool stopping = shared.stopping;
        LeaveCriticalSection(&shared.lock);
        if (stopping)
            return 0;
        size_t position = 0;
        for (bool newest = true; newest && position < windows.size(); position++) {
            FoundIcon found = finder(windows[position], position == 0);
            newest = LeaveResult({ walk, position, false, false, found.ours, found.key, found.icon });
        }
        LeaveResult({ walk, position, true, position == windows.size(), false, 0, 0 });
    }
}

// The worker's calls need far less stack than a thread's default megabyte.
void StartIconWorker()
{
    InitializeCriticalSection(&shared.lock);
    shared.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    shared.thread = CreateThread(nullptr, IconWorkerStack, IconWorker, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
}

bool StopIconWorker()
{
    if (!shared.thread)
        return true;
    EnterCriticalSection(&shared.lock);
    shared.stopping = true;
    LeaveCriticalSection(&shared.lock);
    SetEvent(shared.wake);
    return WaitForSingleObject(shared.thread, IconWorkerStopMs) == WAIT_OBJECT_0;
}

void MarkNewestWalk(unsigned walk, IconFinder finder)
{
    EnterCriticalSection(&shared.lock);
    shared.walk = walk;
    if (finder)
        shared.finder = finder;
    LeaveCriticalSection(&shared.lock);
}

bool HandWalkToWorker(std::vector<WindowHandle>& windows)
{
    EnterCriticalSection(&shared.lock);
    shared.handedWalk = shared.walk;
    shared.handed.swap(windows);
    LeaveCriticalSection(&shared.lock);
    SetEvent(shared.wake);
    return shared.thread != nullptr;
}

bool TakeIconResult(IconResult& result)
{
    EnterCriticalSection(&shared.lock);
    bool taken = shared.next < shared.results.size();
    if (taken) {
        result = shared.results[shared.next++];
    } else {
        shared.results.clear();
        shared.next = 0;
    }
    LeaveCriticalSection(&shared.lock);
    return taken;
}
