// Win32 definition of the library search: restricted to the system directory where the system allows it,
// and the one way the program loads a library, by its full path in the system directory.
#include <windows.h>

#include "winlist/system_library.h"

// The flags of every load, which follow what the restriction achieved. Until it takes, the imports of a
// library loaded by full path are searched in that library's directory (the system's) first and never in
// the exe's; LOAD_WITH_ALTERED_SEARCH_PATH cannot be combined with the restricted search, so it goes once
// that takes.
static DWORD loadFlags = LOAD_WITH_ALTERED_SEARCH_PATH;

// SetDefaultDllDirectories is in kernel32 from Windows 8 on, and on Windows 7 with update KB2533623.
void RestrictLibrarySearch()
{
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    auto setDirectories = reinterpret_cast<SetDefaultDllDirectoriesCall>(reinterpret_cast<void*>(found));
    if (setDirectories && setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        loadFlags = 0;
}

uintptr_t LoadSystemLibrary(const char* fileName)
{
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    size_t nameLength = lstrlenA(fileName);
    if (!length || length + 1 + nameLength >= MAX_PATH)
        return 0;
    path[length] = '\\';
    CopyMemory(path + length + 1, fileName, nameLength + 1);
    return reinterpret_cast<uintptr_t>(LoadLibraryExA(path, nullptr, loadFlags));
}
