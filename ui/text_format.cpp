// Text replacement and number forms.
#include "ui/text_format.h"

// Copies the text between matches and the replacements into a new string; both hex forms share one
// 64-bit digit routine.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with)
{
    // An empty pattern would match at the same place forever.
    if (what.empty())
        return text;
    std::string result;
    size_t from = 0;
    for (size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size())
        result.append(text, from, at - from).append(with);
    return result.append(text, from, std::string::npos);
}

static std::string Hex64(uint64_t value)
{
    char digits[17];
    int at = 16;
    digits[at] = '\0';
    // Runs at least once, so 0 gives "0".
    do {
        digits[--at] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value);
    return digits + at;
}

std::string HexForm(uint32_t value) { return Hex64(value); }
// 0x80000000 becomes FFFFFFFF80000000, while 0x00401000 stays 401000.
std::string WideHexForm(uint32_t value) { return Hex64(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(value)))); }
std::string DecimalForm(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }
