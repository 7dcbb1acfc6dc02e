// The twelve interface texts as a reader expects them by default, shared by the unit tests and the
// end-to-end cases: French, as the Windows-1252 bytes the program shows. The program keeps its own copy.
#pragma once
#include <string>

// In the order the window shows them: the title, the buttons left to right, the popup menu's items top
// to bottom, the two state words.
enum ExpectedText {
    TitleText, SwitchText, MinimizeAllText, CancelText,
    MinimizeItemText, RestoreItemText, MaximizeItemText, CloseItemText, RefreshItemText, InfoItemText,
    MinimizedWordText, MaximizedWordText,
    TextCount
};
const int PopupItemCount = InfoItemText - MinimizeItemText + 1;

// Literals are split after each escape so that no letter joins the hex digits.
inline const char* const ExpectedTexts[TextCount] = {
    "Liste de fen\xEA" "tre active", "Basculer vers (Entr\xE9" "e)", "Tout r\xE9" "duire", "Annuler (Echap)",
    "R\xE9" "duire", "Restaurer", "Maximiser", "Fermer", "Actualiser", "Info",
    "R\xE9" "duit", "Maximis\xE9",
};

// For failure messages.
inline const char* const TextNames[TextCount] = {
    "window title", "switch button", "minimize-all button", "cancel button",
    "minimize item", "restore item", "maximize item", "close item", "refresh item", "info item",
    "minimized word", "maximized word",
};

// A popup item's caption: its text, and after the refresh item's its key.
inline const char RefreshKey[] = "\tF5";
inline std::string PopupCaption(int item, const std::string& text)
{
    return item == RefreshItemText ? text + RefreshKey : text;
}

// A minimized or maximized window's label: the trimmed title, then its state word.
inline std::string StateLabel(const std::string& title, const std::string& word) { return title + " - " + word; }
inline std::string MinimizedLabel(const std::string& title)
{
    return StateLabel(title, ExpectedTexts[MinimizedWordText]);
}
inline std::string MaximizedLabel(const std::string& title)
{
    return StateLabel(title, ExpectedTexts[MaximizedWordText]);
}

// The resident mode's error boxes, titled "Error" as the program's other box: a parameter that begins
// with Hotkey= but names no combination, quoted (whole up to 40 characters, else its first 40 and an
// ellipsis), and a combination that another program holds,
// named with its modifiers in the order Ctrl, Alt, Shift, Win.
inline std::string InvalidHotkeyBoxText(const std::string& quoted)
{
    return "The parameter \"" + quoted + "\" names no key combination.\n\n"
           "Write it as Hotkey=Ctrl+Shift+F12: any of Ctrl, Alt, Shift and Win, and one key, a letter, a digit, "
           "F1 to F24 or Space, joined by +. A letter, a digit or Space needs a modifier; an F key may stand alone.";
}
// A Switch= parameter that reads anything but OnRelease, quoted as the key's.
inline std::string InvalidSwitchBoxText(const std::string& quoted)
{
    return "The parameter \"" + quoted + "\" names no way of switching.\n\n"
           "Write it as Switch=OnRelease, beside a Hotkey= with a modifier: hold the modifiers, tap the key to step, "
           "let go to switch.";
}
// A combination that types a character in the keyboard layout in use, named with the character, and
// AltGr named where Alt is one of its modifiers.
inline std::string TakesCharacterBoxText(const std::string& combination, const std::string& character, bool altGr)
{
    return "The key combination " + combination + " types \"" + character + "\" in the keyboard layout in use" +
           (altGr ? ", where Ctrl+Alt is AltGr" : "") +
           ", so Brindelle would take it from every program.\n\n"
           "Choose another, such as Hotkey=Ctrl+Shift+F12: an F key types nothing in any layout.";
}
inline std::string HotkeyInUseBoxText(const std::string& combination)
{
    return "Another program uses the key combination " + combination +
           ", so Brindelle cannot be called up with it.\n\nChoose another one, in the form Hotkey=Ctrl+Shift+F12.";
}
