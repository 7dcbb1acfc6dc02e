// The program that each listed window runs: its process, held open while it has listed windows so that
// its id names it alone, and its file's path and name, read once while it has them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "winlist/window_list.h"

struct ListedProgram {
    uint32_t process;       // 0 for a free place, whose strings are the last program's
    ProcessHandle handle;   // 0 where the process could not be read in this walk: it is tried again in the next
    unsigned walk;          // the last walk that listed a window of it
    std::u16string file;    // its file's path, as its icon is read: a 64-bit program's System32 reached through Sysnative
    std::u16string name;    // its file's name without folder or extension, folded as titles are
};
struct ListedProgramsRecord {
    std::vector<ListedProgram> programs;   // a window's program is its index: places are reused, never moved
    unsigned walks;
};
extern ListedProgramsRecord ListedPrograms;

// Each entry's thread and process (GetWindowThreadProcessId, one call a window), and for a process met for
// the first time since it had no listed window, its file's path and name (OpenProcess,
// QueryFullProcessImageNameW); then the processes that no entry runs are let go (CloseHandle). A process
// that cannot be opened, or whose path cannot be read, gives its windows no program.
void ReadWindowPrograms(std::vector<WindowEntry>& entries);

// The file's name without its folder and its extension: "C:\Windows\notepad.exe" gives "notepad".
std::u16string_view ProgramFileName(const char16_t* path, int length);
// The path made, in place, the one by which this process reads the file: a path in the Windows folder's
// System32, where a 32-bit process on 64-bit Windows would be given SysWOW64's file, through Sysnative,
// which the file system leaves alone; its new length. Unchanged where the Windows folder is empty (nothing
// is redirected), elsewhere, and where the path would not fit.
int NativeSystemPath(char16_t (&path)[PathUnits], int length, const char16_t* windowsFolder, int folderLength);
