// CPU time: the threads of another process and the time they have used, to follow work that takes as
// long as the machine makes it.
#include "bench.h"

#include <tlhelp32.h>

static uint64_t Ticks(const FILETIME& time) { return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

std::vector<HANDLE> ThreadsOf(const Process& process, bool first)
{
    std::vector<HANDLE> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = snapshot != INVALID_HANDLE_VALUE && Thread32First(snapshot, &entry); more;
         more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == process.info.dwProcessId && (first || entry.th32ThreadID != process.info.dwThreadId))
            if (HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID))
                threads.push_back(thread);
    if (snapshot != INVALID_HANDLE_VALUE)
        CloseHandle(snapshot);
    return threads;
}

uint64_t CpuTime(const std::vector<HANDLE>& threads)
{
    uint64_t total = 0;
    for (HANDLE thread : threads) {
        FILETIME created, ended, kernel, user;
        if (GetThreadTimes(thread, &created, &ended, &kernel, &user))
            total += Ticks(kernel) + Ticks(user);
    }
    return total;
}

void CloseAll(std::vector<HANDLE>& handles)
{
    for (HANDLE handle : handles)
        CloseHandle(handle);
    handles.clear();
}

