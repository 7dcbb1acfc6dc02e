// The stack protector's guard as the exe's file holds it, before the entry point seeds it
// (stack_guard_win32.cpp); the end-to-end cases find the guard in the file by this value.
#pragma once
#include <cstdint>

const uint32_t StackGuardInFile = 0x7D3A15C2;
