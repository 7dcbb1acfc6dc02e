// Win32 definitions of the process calls.
#include <windows.h>

#include "app/process.h"

// Where kernel32 has it (Windows 8 on, and Windows 7 with update KB2533623), every later load by bare name,
// the system's own included, searches the system directory alone. Elsewhere the program still loads
// each of its libraries by full path.
void ProcRestrictLibrarySearch()
{
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (auto setDirectories = reinterpret_cast<SetDefaultDllDirectoriesCall>(reinterpret_cast<void*>(found)))
        setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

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
