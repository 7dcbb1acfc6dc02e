// Memory: another process's private bytes and peak working set, and the size of a file.
#include "bench.h"

#include <psapi.h>

Memory MemoryOf(const Process& process)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    Memory memory;
    if (GetProcessMemoryInfo(process.info.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
        // Wine leaves PrivateUsage at 0 for another process; its PagefileUsage is the private (anonymous) memory.
        memory.privateKb = (counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage) / 1024.0;
        memory.peakWorkingSetKb = counters.PeakWorkingSetSize / 1024.0;
    }
    return memory;
}

double FileKb(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return data.nFileSizeLow / 1024.0;
}
