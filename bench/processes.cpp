// Processes: the programs the driver starts, and their ends, one closed with the driver as its debugger
// to tell whether it faulted.
#include "bench.h"

bool Launch(const std::string& commandLine, Process& process)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    process.commandLine = commandLine;
    process.running = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &process.info) != 0;
    if (!process.running)
        Say("cannot start %s (error %lu)\n", commandLine.c_str(), GetLastError());
    return process.running;
}

bool Exited(const Process& process) { return WaitForSingleObject(process.info.hProcess, 0) == WAIT_OBJECT_0; }

void End(Process& process, HWND window, bool sayCode)
{
    if (!process.running)
        return;
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (!window || WaitForSingleObject(process.info.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.info.hProcess, 0);
        WaitForSingleObject(process.info.hProcess, 10000);
    }
    DWORD code = 0;
    // Forced ends give 0; anything else is the program's own (a crash gives an exception code).
    if (sayCode && GetExitCodeProcess(process.info.hProcess, &code) && code)
        Say("%s ended with code %08lx\n", process.commandLine.c_str(), code);
    CloseHandle(process.info.hThread);
    CloseHandle(process.info.hProcess);
    process.running = false;
}

// Each event of the program debugged is let go on; an exception is left to the program, and a second
// chance at one means that the program did not handle it: it faulted, and ends.
static bool FollowUntilExit(const Process& process, DWORD timeoutMs)
{
    bool faulted = false;
    DEBUG_EVENT event;
    while (WaitForDebugEvent(&event, timeoutMs)) {
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            faulted = faulted || !event.u.Exception.dwFirstChance;
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT && event.dwProcessId == process.info.dwProcessId)
            break;
    }
    return faulted;
}

// The debugger's side runs on a thread of its own, the thread that attaches being the one that must
// take the events, so that the driver can give it up if Wine does not let it go.
struct Watch {
    Process* process;
    HWND window;
    bool faulted;
};

static DWORD WINAPI WatchClose(void* data)
{
    auto* watch = static_cast<Watch*>(data);
    const Process& process = *watch->process;
    if (!DebugActiveProcess(process.info.dwProcessId)) {
        PostMessageA(watch->window, WM_CLOSE, 0, 0);
        return 0;
    }
    DebugSetProcessKillOnExit(FALSE);
    PostMessageA(watch->window, WM_CLOSE, 0, 0);
    watch->faulted = FollowUntilExit(process, 10000);
    DebugActiveProcessStop(process.info.dwProcessId);
    return 0;
}

bool EndWatchingFaults(Process& process, HWND window)
{
    bool faulted = false;
    if (process.running && window && !Exited(process)) {
        // Kept, not freed, by a thread that never lets go.
        auto* watch = new Watch{ &process, window, false };
        HANDLE thread = CreateThread(nullptr, 0, WatchClose, watch, 0, nullptr);
        bool done = thread && WaitForSingleObject(thread, 20000) == WAIT_OBJECT_0;
        if (thread && !done) {
            Say("%s did not end under the driver's watch: ended outright\n", process.commandLine.c_str());
            TerminateProcess(process.info.hProcess, 0);
            done = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
        }
        if (thread)
            CloseHandle(thread);
        faulted = done && watch->faulted;
        if (done || !thread)
            delete watch;
    }
    DWORD code = 0;
    // A fault before the close ended the program with its exception code.
    faulted = faulted || (Exited(process) && GetExitCodeProcess(process.info.hProcess, &code) && code >= 0xC0000000);
    End(process, window, !faulted);
    return faulted;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
