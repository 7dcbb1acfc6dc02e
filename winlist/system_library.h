// For the Win32 files of the process, the toolkit and the window manager: where libraries are searched,
// and the one way the program loads a library, so that a DLL beside the exe (a Downloads folder) is never
// loaded in the place of that library or of one it imports.
#pragma once
#include <cstdint>

// Where the system allows it (Windows 8 on, Windows 7 with KB2533623), every later load by bare name, the
// system's own included, searches the system directory alone. Elsewhere only LoadSystemLibrary's loads
// are kept from the exe's directory: the library named and the imports loaded with it.
void RestrictLibrarySearch();
// LoadLibraryExA by full path in the system directory; 0 when the library is missing.
uintptr_t LoadSystemLibrary(const char* fileName);
