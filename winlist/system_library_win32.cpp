// Win32 definition of the one way the program loads a library: by its full path in the system directory.
#include <windows.h>

#include "winlist/system_library.h"

uintptr_t LoadSystemLibrary(const char* fileName)
{
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    size_t nameLength = lstrlenA(fileName);
    if (!length || length + 1 + nameLength >= MAX_PATH)
        return 0;
    path[length] = '\\';
    CopyMemory(path + length + 1, fileName, nameLength + 1);
    return reinterpret_cast<uintptr_t>(LoadLibraryA(path));
}
