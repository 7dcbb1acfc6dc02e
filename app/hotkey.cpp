// Reads the resident mode's parameters, the key by its table of names, and writes the texts that name it.
#include "app/hotkey.h"

#include <initializer_list>

#include "records/settings.h"
#include "ui/controls.h"
#include "winlist/window_search.h"

// In the order a combination is named.
static const struct {
    const char* name;
    uint32_t modifier;
} ModifierNames[] = {
    /* name     modifier */
    { "Ctrl",   ModifierCtrl },
    { "Alt",    ModifierAlt },
    { "Shift",  ModifierShift },
    { "Win",    ModifierWin },
};

// The keys, in runs of consecutive virtual keys: a one-character name counts up as a character (A to Z),
// a longer one by its number (F1 to F24).
struct KeyRun {
    const char* name;   // the first key's
    int count;
    int virtualKey;     // the first key's
    bool alone;         // may stand without a modifier
};
static const KeyRun KeyNames[] = {
    /* first   count  first key  alone */
    { "A",     26,    KeyA,      false },
    { "0",     10,    Key0,      false },
    { "F1",    24,    KeyF1,     true },
    { "Space", 1,     KeySpace,  false },
};

// The name of the run's key i, at most "Space" or "F24".
struct KeyNameText {
    char text[8];
};
static KeyNameText KeyName(const KeyRun& run, int i)
{
    KeyNameText name = {};
    char* at = name.text;
    if (run.count == 1) {
        for (const char* c = run.name; *c; c++)
            *at++ = *c;
    } else if (run.name[1] == '\0') {
        *at = static_cast<char>(run.name[0] + i);
    } else {
        int number = run.name[1] - '0' + i;
        *at++ = run.name[0];
        if (number >= 10)
            *at++ = static_cast<char>('0' + number / 10);
        *at = static_cast<char>('0' + number % 10);
    }
    return name;
}

// Names compare with ASCII letters folded: the parameter is ANSI bytes, and the names are ASCII.
static char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

static bool SameName(const char* text, size_t length, const char* name)
{
    for (size_t i = 0; i < length; i++)
        if (!name[i] || Folded(text[i]) != Folded(name[i]))
            return false;
    return !name[length];
}

// Takes one part of a combination, a modifier or the key; false when it is neither, or is one given twice.
static bool TakePart(const char* part, size_t length, uint32_t& modifiers, int& virtualKey, bool& alone)
{
    for (const auto& row : ModifierNames)
        if (SameName(part, length, row.name)) {
            if (modifiers & row.modifier)
                return false;
            modifiers |= row.modifier;
            return true;
        }
    for (const auto& run : KeyNames)
        for (int i = 0; i < run.count; i++)
            if (SameName(part, length, KeyName(run, i).text)) {
                if (virtualKey)
                    return false;
                virtualKey = run.virtualKey + i;
                alone = run.alone;
                return true;
            }
    return false;
}

bool ParseHotkey(const std::string& combination, uint32_t& modifiers, int& virtualKey)
{
    modifiers = 0;
    virtualKey = 0;
    bool alone = false;
    bool valid = true;
    for (size_t start = 0, end = 0; valid && end != std::string::npos; start = end + 1) {
        end = combination.find('+', start);
        size_t length = (end == std::string::npos ? combination.size() : end) - start;
        valid = TakePart(combination.c_str() + start, length, modifiers, virtualKey, alone);
    }
    if (valid && virtualKey && (modifiers || alone))
        return true;
    modifiers = 0;
    virtualKey = 0;
    return false;
}

static void ReadHotkey(const std::string& parameter, const std::string& combination)
{
    ResidentHotkey.parameter = parameter;
    ParseHotkey(combination, ResidentHotkey.modifiers, ResidentHotkey.virtualKey);
}

static const char OnRelease[] = "OnRelease";

static void ReadSwitch(const std::string& parameter, const std::string& value)
{
    ResidentHotkey.switchParameter = parameter;
    ResidentHotkey.switchOnRelease = SameName(value.c_str(), value.size(), OnRelease);
}

// Each extension by its label; the rest of the parameter is its value.
static const struct {
    const char* label;
    void (*read)(const std::string& parameter, const std::string& value);
} Extensions[] = {
    /* label       read */
    { "Hotkey=",   ReadHotkey },
    { "Switch=",   ReadSwitch },
};

static size_t LabelLength(const char* label) { return std::char_traits<char>::length(label); }

static bool BeginsWithLabel(const std::string& parameter, const char* label)
{
    size_t length = LabelLength(label);
    return parameter.size() >= length && SameName(parameter.c_str(), length, label);
}

bool ReadExtension(const std::string& parameter)
{
    for (const auto& row : Extensions)
        if (BeginsWithLabel(parameter, row.label)) {
            row.read(parameter, parameter.substr(LabelLength(row.label)));
            return true;
        }
    return false;
}

std::string HotkeyName(uint32_t modifiers, int virtualKey)
{
    std::string name;
    for (const auto& row : ModifierNames)
        if (modifiers & row.modifier)
            name += std::string(row.name) + "+";
    for (const auto& run : KeyNames)
        if (virtualKey >= run.virtualKey && virtualKey < run.virtualKey + run.count)
            name += KeyName(run, virtualKey - run.virtualKey).text;
    return name;
}

// The program's fixed texts are English, as its other error box is: ASCII, whose UTF-16 units are its
// bytes. A box's text is its parts joined, and a null part stands for the one piece that may be in any
// script (a parameter, a character).
static std::u16string BoxText(std::initializer_list<const char*> parts, const char16_t* piece = u"")
{
    std::u16string text;
    for (const char* part : parts) {
        if (!part)
            text += piece;
        for (; part && *part; part++)
            text += static_cast<char16_t>(*part);
    }
    return text;
}

static const char HotkeyForm[] =
    "Write it as Hotkey=Ctrl+Shift+F12: any of Ctrl, Alt, Shift and Win, and one key, a letter, a digit, "
    "F1 to F24 or Space, joined by +. A letter, a digit or Space needs a modifier; an F key may stand alone.";

// A parameter is quoted up to a line's worth of characters, so that a box that quotes it fits the screen,
// and cut between characters: its ANSI bytes are read as characters first, never cut within a pair.
const size_t QuotedUnits = 40;

static std::u16string QuotedPart(const std::string& parameter)
{
    std::u16string text = WmFromAnsi(parameter);
    if (text.size() > QuotedUnits) {
        text = text.substr(0, QuotedUnits - IsHighSurrogate(text[QuotedUnits - 1]));
        text += u'\u2026';
    }
    return text;
}

static std::u16string InvalidHotkeyText(const std::string& parameter)
{
    return BoxText({ "The parameter \"", nullptr, "\" names no key combination.\n\n", HotkeyForm },
                   QuotedPart(parameter).c_str());
}

static std::u16string InvalidSwitchText(const std::string& parameter)
{
    return BoxText({ "The parameter \"", nullptr, "\" names no way of switching.\n\nWrite it as Switch=", OnRelease,
                     ", beside a Hotkey= with a modifier: hold the modifiers, tap the key to step, let go to switch." },
                   QuotedPart(parameter).c_str());
}

// The keys that type a character with no modifier or Shift alone: those that need a modifier.
static bool TypingKey(int virtualKey)
{
    for (const auto& run : KeyNames)
        if (!run.alone && virtualKey >= run.virtualKey && virtualKey < run.virtualKey + run.count)
            return true;
    return false;
}

// A control character (Ctrl with a letter gives some) is no text.
static bool IsText(const std::u16string& typed)
{
    for (char16_t unit : typed)
        if (unit >= 0x20 && !(unit >= 0x7F && unit <= 0x9F))
            return true;
    return false;
}

// A registered combination reaches no other program: one that types a character would take that character
// from all of them. Shift with a letter, a digit or Space types one in every layout; Ctrl+Alt (with or
// without Shift) is AltGr in the layouts that have it, where what it types is the layout's to say: German
// Ctrl+Alt+Q types @, Polish Ctrl+Alt+A types a with ogonek. Win is no part of a layout. The character
// it would take, or empty.
static std::u16string CharacterTaken(uint32_t modifiers, int virtualKey)
{
    bool shiftTypes = modifiers == ModifierShift && TypingKey(virtualKey);
    if (!shiftTypes && (modifiers & ~ModifierShift) != (ModifierCtrl | ModifierAlt))
        return std::u16string();
    std::u16string typed = UiKeyText(modifiers, virtualKey);
    if (IsText(typed))
        return typed;
    return shiftTypes ? std::u16string(1, static_cast<char16_t>(virtualKey)) : std::u16string();
}

// Suggested instead: an F key types nothing in any layout, and with modifiers it is free of the F keys
// that programs use alone.
static std::u16string TakesCharacterText(uint32_t modifiers, int virtualKey, const std::u16string& character)
{
    return BoxText({ "The key combination ", HotkeyName(modifiers, virtualKey).c_str(), " types \"", nullptr,
                     "\" in the keyboard layout in use", (modifiers & ModifierAlt) ? ", where Ctrl+Alt is AltGr" : "",
                     ", so Brindelle would take it from every program.\n\nChoose another, such as "
                     "Hotkey=Ctrl+Shift+F12: an F key types nothing in any layout." },
                   character.c_str());
}

std::u16string ExtensionErrorText()
{
    bool named = ResidentHotkey.virtualKey != 0;   // the parameter names a combination
    if (!ResidentHotkey.parameter.empty() && !named)
        return InvalidHotkeyText(ResidentHotkey.parameter);
    if (!ResidentHotkey.switchParameter.empty() && !ResidentHotkey.switchOnRelease)
        return InvalidSwitchText(ResidentHotkey.switchParameter);
    std::u16string character;
    if (named)
        character = CharacterTaken(ResidentHotkey.modifiers, ResidentHotkey.virtualKey);
    return character.empty() ? character : TakesCharacterText(ResidentHotkey.modifiers, ResidentHotkey.virtualKey, character);
}

std::u16string HotkeyInUseText(uint32_t modifiers, int virtualKey)
{
    return BoxText({ "Another program uses the key combination ", HotkeyName(modifiers, virtualKey).c_str(),
                     ", so Brindelle cannot be called up with it.\n\nChoose another one, in the form Hotkey=Ctrl+Shift+F12." });
}
