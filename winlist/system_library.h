// For the Win32 files of the toolkit and the window manager: LoadLibraryA by full path in the system
// directory, so that a DLL of the same name beside the exe (a Downloads folder) is never loaded; 0 when
// the library is missing.
#pragma once
#include <cstdint>

uintptr_t LoadSystemLibrary(const char* fileName);
