// Force-included into every file of brindelle.exe. The exe is built without exceptions, yet the C++
// library's prebuilt std::string pulls in the whole exception runtime (unwinder, demangler, printf)
// and grows the exe six-fold. Turning off the library's extern std::string instantiation makes each
// file instantiate what it uses, without exceptions; lean_runtime.cpp ends the process where the
// library would throw.
#pragma once
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
