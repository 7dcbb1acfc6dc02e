// Win32 definitions of the process calls.
#include <windows.h>

#include "app/process.h"

uintptr_t ProcOpenMutex(const char* name)
{
    return reinterpret_cast<uintptr_t>(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name));
}

uintptr_t ProcCreateMutex(const char* name, bool& existed)
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
    existed = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    return reinterpret_cast<uintptr_t>(mutex);
}

void ProcCloseHandle(uintptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }
std::string ProcCommandLine() { return GetCommandLineA(); }
void ProcSleep(int milliseconds) { Sleep(milliseconds); }
void ProcExit() { ExitProcess(0); }
