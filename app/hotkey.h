// The resident mode's parameters, Hotkey=Ctrl+Alt+W and Switch=OnRelease, read wherever they stand on
// the command line, the key named, and the texts of the error boxes they can lead to.
#pragma once
#include <cstdint>
#include <string>

// The parameter begins with Hotkey= or Switch=, in any case: it is read as such wherever it stands.
bool IsExtension(const std::string& parameter);
// Records an extension in ResidentHotkey, with what it names; a later one of the same label replaces it.
void ReadExtension(const std::string& parameter);
// The modifiers and key that the text after Hotkey= names; false when it names no valid combination.
bool ParseHotkey(const std::string& combination, uint32_t& modifiers, int& virtualKey);
std::string HotkeyName(uint32_t modifiers, int virtualKey);   // "Ctrl+Alt+W": the modifiers in a fixed order
// The text of the box that ends a start whose extensions cannot be used as given, or empty when they can.
std::u16string ExtensionErrorText();
std::u16string HotkeyInUseText(uint32_t modifiers, int virtualKey);
