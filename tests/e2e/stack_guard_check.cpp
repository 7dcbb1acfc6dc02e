// A program built as brindelle.exe is, with its compiler and linker options and its stack guard, for the
// stack guard's cases. Without a parameter it returns from a protected main: 0 when the guard seen by
// the first constructor to run is the one main ends with, 2 when the guard changed after it. With
// "smash" a protected function overruns its buffer, and the process must end with
// STATUS_STACK_BUFFER_OVERRUN.
#include <windows.h>

#include <cstdint>

extern "C" uintptr_t __stack_chk_guard;

static uintptr_t guardAtFirstConstructor;

// Protected (it holds an array), and run before any other constructor.
__attribute__((constructor(101))) static void NoteGuardAtFirstConstructor()
{
    char name[16];
    lstrcpynA(name, "first", sizeof name);
    guardAtFirstConstructor = __stack_chk_guard;
}

// Copies the text into a buffer of 8 bytes, however long the text is.
__attribute__((noinline)) static int Overrun(const char* text)
{
    char buffer[8];
    lstrcpyA(buffer, text);
    return buffer[0];
}

int main(int argc, char** argv)
{
    char word[16];   // makes main protected too: its check runs as it returns
    lstrcpynA(word, argc > 1 ? argv[1] : "", sizeof word);
    if (!lstrcmpA(word, "smash"))
        return Overrun("a text far longer than the buffer it is copied into");
    return guardAtFirstConstructor == __stack_chk_guard ? 0 : 2;
}
