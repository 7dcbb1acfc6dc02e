// Text helpers of the text pages: replacement and the three number forms.
#pragma once
#include <cstdint>
#include <string>

// Every occurrence of what, left to right, without overlaps; the inserted text is not searched again.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with);
std::string HexForm(uint32_t value);       // upper-case hex, no leading zeros, no prefix
std::string WideHexForm(uint32_t value);   // sign-extended to 64 bits, then as HexForm
std::string DecimalForm(uint32_t value);   // taken as signed
