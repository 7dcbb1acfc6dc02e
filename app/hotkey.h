// The resident mode's key: the sixth command-line parameter (Hotkey=Ctrl+Alt+W), read, named, and the
// texts of the two error boxes it can lead to.
#pragma once
#include <cstdint>
#include <string>

// Records the parameter in ResidentHotkey when it begins with Hotkey= (in any case), with the
// combination it names; any other parameter is ignored.
void ReadHotkeyParameter(const std::string& parameter);
// The modifiers and key that the text after Hotkey= names; false when it names no valid combination.
bool ParseHotkey(const std::string& combination, uint32_t& modifiers, int& virtualKey);
std::string HotkeyName(uint32_t modifiers, int virtualKey);   // "Ctrl+Alt+W": the modifiers in a fixed order
std::string InvalidHotkeyText(const std::string& parameter);
std::string HotkeyInUseText(uint32_t modifiers, int virtualKey);
