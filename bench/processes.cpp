// Processes: the programs the driver starts, and their ends.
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

void End(Process& process, HWND window)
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
    if (GetExitCodeProcess(process.info.hProcess, &code) && code)
        Say("%s ended with code %08lx\n", process.commandLine.c_str(), code);
    CloseHandle(process.info.hThread);
    CloseHandle(process.info.hProcess);
    process.running = false;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
