// What the C++ library would throw, for brindelle.exe (built without exceptions): out of memory or an
// impossible length ends the process, as an uncaught exception would. And the stack protector's guard.
#include <cstdint>
#include <cstdlib>
#include <new>

namespace std {
[[noreturn]] void __throw_bad_alloc() { abort(); }
[[noreturn]] void __throw_bad_array_new_length() { abort(); }
[[noreturn]] void __throw_length_error(const char*) { abort(); }
[[noreturn]] void __throw_logic_error(const char*) { abort(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { abort(); }
}  // namespace std

void* operator new(std::size_t size)
{
    if (void* block = std::malloc(size ? size : 1))
        return block;
    std::abort();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

// The stack protector's guard and its failure, which the compiler's own library would bring with the
// crypto API. The guard is seeded before main, from the time-stamp counter and addresses that ASLR moves;
// a smashed stack ends the process at once, running none of its code.
extern "C" {
uintptr_t __stack_chk_guard = 0x7D3A15C2;

[[noreturn]] void __stack_chk_fail()
{
    // __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE): from Windows 8 on it ends the process without
    // running any handler; Windows 7 takes it as an access violation, which ends it too.
    asm volatile("int $0x29" : : "c"(2));
    __builtin_trap();
}
}

__attribute__((constructor, no_stack_protector)) static void SeedStackGuard()
{
    int onTheStack = 0;
    uintptr_t seed = static_cast<uintptr_t>(__builtin_ia32_rdtsc()) ^ reinterpret_cast<uintptr_t>(&onTheStack) ^
                     reinterpret_cast<uintptr_t>(&SeedStackGuard) << 7;
    __stack_chk_guard ^= seed;
}
