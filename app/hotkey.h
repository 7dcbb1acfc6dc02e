// The resident mode's parameters, Hotkey=Ctrl+Alt+W and Switch=OnRelease, read wherever they stand on
// the command line, the key named, and the texts of the error boxes they can lead to.
#pragma once
#include <cstdint>
#include <string>

// A parameter that begins with Hotkey= or Switch=, in any case, is an extension wherever it stands: it is
// recorded in ResidentHotkey with what it names, a later one of the same label replacing it. False for
// any other parameter, which is left alone.
bool ReadExtension(const std::string& parameter);
// The modifiers and key that the text after Hotkey= names; false when it names no valid combination.
bool ParseHotkey(const std::string& combination, uint32_t& modifiers, int& virtualKey);
std::string HotkeyName(uint32_t modifiers, int virtualKey);   // "Ctrl+Alt+W": the modifiers in a fixed order
// The text of the box that ends a start whose extensions cannot be used as given, or empty when they can.
std::u16string ExtensionErrorText();
std::u16string HotkeyInUseText(uint32_t modifiers, int virtualKey);
