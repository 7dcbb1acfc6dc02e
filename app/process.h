// What the logic needs of the process: where libraries come from, the named mutex, the command line, a
// pause and the exit. Defined once for Win32 and once by the test desktop.
#pragma once
#include <cstdint>
#include <string>

// Where the system allows it (Windows 8 on, Windows 7 with KB2533623), libraries loaded from here on by
// bare name come from the system directory only, never from the exe's directory (a Downloads folder) or
// the current one; elsewhere only the libraries the program loads itself, and the imports loaded with
// them, are kept from the exe's directory. Start-up calls it first; what is loaded before main (the exe's
// imports, the manifest's common controls) it cannot reach.
void ProcRestrictLibrarySearch();
uintptr_t ProcOpenMutex(const char* name);                    // OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name), or 0
uintptr_t ProcCreateMutex(const char* name, bool& existed);  // CreateMutexA(NULL, TRUE, name), or 0
void ProcCloseHandle(uintptr_t handle);
std::string ProcCommandLine();                                // GetCommandLineA, program path included
void ProcSleep(int milliseconds);
// ExitProcess(0), or TerminateProcess with 0 when another thread of the program may still be at work;
// returns only on the test desktop.
void ProcExit(bool threadsStopped);
