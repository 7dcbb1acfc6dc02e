// Win32 definitions of the process calls.
#include <windows.h>

#include "app/process.h"
#include "winlist/system_library.h"

// The search and the loads that follow it are the system library helper's, which alone knows whether the
// restriction took.
void ProcRestrictLibrarySearch() { RestrictLibrarySearch(); }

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
// ExitProcess has every library clean up under the loader's lock, which waits for whatever lock another
// thread of ours still holds; TerminateProcess waits for nothing.
void ProcExit(bool threadsStopped)
{
    if (!threadsStopped)
        TerminateProcess(GetCurrentProcess(), 0);
    ExitProcess(0);
}
