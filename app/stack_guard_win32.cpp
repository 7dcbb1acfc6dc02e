// The stack protector's guard, its seeding and its failure, for brindelle.exe (built with
// -fstack-protector-strong): the compiler's own libssp would bring the crypto API along. The exe's entry
// point is ProgramEntry (-e in CMakeLists.txt), which seeds the guard and then enters the C runtime.
#include <windows.h>

#include <cstdint>

#include "app/stack_guard.h"

extern "C" {
// Both kept whole through link-time optimisation, which sees their uses only once it has compiled the
// protected functions.
__attribute__((used)) uintptr_t __stack_chk_guard = StackGuardInFile;   // seeded by ProgramEntry, before any protected code runs

// A smashed stack ends the process at once, running none of its code: by fast fail where the system
// has it (Windows 8 on), which calls no handler, and by TerminateProcess on Windows 7, where an exception
// raised inside a window procedure may be swallowed.
__attribute__((used, no_stack_protector)) [[noreturn]] void __stack_chk_fail()
{
    if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE))
        asm volatile("int $0x29" : : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE));
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    __builtin_trap();
}

int WinMainCRTStartup();   // the C runtime's entry point of a GUI program: its set-up, constructors, main
}

// What an attacker elsewhere cannot know: the time, the process and thread, the counters and the
// addresses that ASLR moves.
__attribute__((no_stack_protector)) static void SeedStackGuard()
{
    FILETIME time;
    GetSystemTimeAsFileTime(&time);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uintptr_t seed = time.dwLowDateTime ^ time.dwHighDateTime ^ GetCurrentProcessId() ^ GetCurrentThreadId() ^
                     counter.LowPart ^ counter.HighPart ^ static_cast<uintptr_t>(__builtin_ia32_rdtsc()) ^
                     reinterpret_cast<uintptr_t>(&time) ^ reinterpret_cast<uintptr_t>(&SeedStackGuard) << 8;
    __stack_chk_guard ^= seed;
}

// Seeded here, before the runtime runs any constructor or main: a protected function that runs while the
// guard changes fails its own check, and one that runs before it is guarded by a value that the file
// gives away.
extern "C" __attribute__((no_stack_protector)) int ProgramEntry()
{
    SeedStackGuard();
    return WinMainCRTStartup();
}
