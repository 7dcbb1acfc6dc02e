// The program that each listed window runs: its process held while it has listed windows, its file's
// path and name.
#include "winlist/window_programs.h"

#include <algorithm>

#include "winlist/window_search.h"

ListedProgramsRecord ListedPrograms;

std::u16string_view ProgramFileName(const char16_t* path, int length)
{
    int start = length, end = length;
    while (start > 0 && path[start - 1] != u'\\' && path[start - 1] != u'/')
        start--;
    for (int at = length - 1; at > start; at--)
        if (path[at] == u'.') {
            end = at;
            break;
        }
    return std::u16string_view(path + start, end - start);
}

// Windows' names are not case-sensitive, and its paths come in either ("C:\WINDOWS\system32"): the
// ASCII letters are compared in any case.
static bool SameUnit(char16_t one, char16_t other)
{
    auto lower = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; };
    return lower(one) == lower(other);
}

int NativeSystemPath(char16_t (&path)[PathUnits], int length, const char16_t* windowsFolder, int folderLength)
{
    static const char16_t System[] = u"System32\\", Native[] = u"Sysnative\\";
    const int systemLength = 9;
    folderLength -= folderLength > 0 && windowsFolder[folderLength - 1] == u'\\';
    if (!folderLength || length <= folderLength + 1 + systemLength || length + 1 >= PathUnits)
        return length;
    for (int i = 0; i < folderLength + 1 + systemLength; i++) {
        char16_t wanted = i < folderLength ? windowsFolder[i] : i == folderLength ? u'\\' : System[i - folderLength - 1];
        if (!SameUnit(path[i], wanted))
            return length;
    }
    char16_t* system = path + folderLength + 1;
    std::copy_backward(system + systemLength, path + length + 1, path + length + 2);
    std::copy(Native, Native + systemLength + 1, system);
    return length + 1;
}

// A process's id is not given to another process while a handle to it is open: one held is the same
// process, and its path was read once. A place keeps its strings' memory for the next program in it.
static void ReadProgram(ListedProgram& program, uint32_t process)
{
    program.process = process;
    program.handle = WmOpenProcess(process);
    char16_t path[PathUnits], folder[PathUnits];
    int length = program.handle ? WmProcessImagePath(program.handle, path) : 0;
    if (!length && program.handle) {
        WmCloseProcess(program.handle);
        program.handle = 0;
    }
    if (program.handle) {
        program.name = FoldForSearch(ProgramFileName(path, length));
        length = NativeSystemPath(path, length, folder, WmRedirectedWindowsFolder(folder));
        program.file = std::u16string(path, path + length);
    }
}

// The index of the process's program, read when it is not known: into a free place, else a new one.
static int ProgramOf(uint32_t process, unsigned walk)
{
    std::vector<ListedProgram>& programs = ListedPrograms.programs;
    size_t at = 0;
    while (at < programs.size() && programs[at].process != process)
        at++;
    if (at == programs.size()) {
        at = 0;
        while (at < programs.size() && programs[at].process)
            at++;
        if (at == programs.size())
            programs.emplace_back();
        ReadProgram(programs[at], process);
    }
    programs[at].walk = walk;
    return programs[at].handle ? static_cast<int>(at) : -1;
}

static void LetGoProgramsNotListedIn(unsigned walk)
{
    for (ListedProgram& program : ListedPrograms.programs)
        if (program.process && (program.walk != walk || !program.handle)) {
            if (program.handle)
                WmCloseProcess(program.handle);
            program.process = 0;
        }
}

void ReadWindowPrograms(std::vector<WindowEntry>& entries)
{
    unsigned walk = ++ListedPrograms.walks;
    for (WindowEntry& entry : entries) {
        WindowOwner owner = WmWindowOwner(entry.handle);
        entry.thread = owner.thread;
        entry.program = owner.process ? ProgramOf(owner.process, walk) : -1;
    }
    LetGoProgramsNotListedIn(walk);
}
