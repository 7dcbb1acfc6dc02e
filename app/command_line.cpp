// Reads the command line by the program's own rules: spaces separate, a quote groups only at a token's
// start, nothing escapes anything.
#include "app/command_line.h"

#include "app/hotkey.h"
#include "app/process.h"
#include "records/settings.h"

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> tokens;
    size_t i = 0, n = line.size();
    while (true) {
        while (i < n && line[i] == ' ')
            i++;
        if (i == n)
            return tokens;
        size_t start = i, end;
        if (line[i] == '"') {
            start = ++i;
            end = line.find('"', start);
            if (end == std::string::npos)
                end = n;
            i = end < n ? end + 1 : n;   // the closing quote ends the token even without a space after it
        } else {
            end = line.find(' ', start);
            if (end == std::string::npos)
                end = n;
            i = end;
        }
        tokens.push_back(line.substr(start, end - start));
    }
}

// The tokens after the program path, split once by ReadCommandLine: the groups' parameters, with the next
// one to read, and the extensions, wherever they stand, read as they are met.
static std::vector<std::string> parameters, extensions;
static size_t nextParameter;

static void SplitParameters()
{
    std::vector<std::string> tokens = SplitCommandLine(ProcCommandLine());
    parameters.clear();
    extensions.clear();
    for (size_t i = 1; i < tokens.size(); i++)
        (ReadExtension(tokens[i]) ? extensions : parameters).push_back(std::move(tokens[i]));
    nextParameter = 0;
}

static int ParameterCount() { return static_cast<int>(parameters.size()); }

static std::string NextParameter()
{
    return nextParameter < parameters.size() ? parameters[nextParameter++] : std::string();
}

std::string GroupField(const std::string& text, int n)
{
    size_t start = 0;
    for (int field = 1; field < n; field++) {
        start = text.find(';', start);
        if (start == std::string::npos)
            return std::string();
        start++;
    }
    size_t end = text.find(';', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

static int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 99;
}

uint32_t ParseNumber(const std::string& text)
{
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        i++;
    bool negative = i < n && text[i] == '-';
    if (i < n && (text[i] == '-' || text[i] == '+'))
        i++;
    unsigned base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        i++;
    } else if (i < n && text[i] == '%') {
        base = 2;
        i++;
    }
    uint64_t value = 0;   // unsigned arithmetic wraps like the two's-complement reading it stands for
    for (int digit; i < n && (digit = DigitValue(text[i])) < static_cast<int>(base); i++)
        value = value * base + static_cast<unsigned>(digit);
    if (negative)
        value = 0 - value;
    return static_cast<uint32_t>(value);
}

// Where each group's fields go, in field order.
static std::string* const ButtonFields[] = {
    &UiTexts.switchButton, &UiTexts.cancelButton, &UiTexts.minimizeAllButton,
};
static std::string* const StatusFields[] = {
    &UiTexts.minimizedSuffix, &UiTexts.maximizedSuffix,
};
static std::string* const MenuFields[] = {
    &UiTexts.minimizeItem, &UiTexts.restoreItem, &UiTexts.maximizeItem,
    &UiTexts.closeItem, &UiTexts.refreshItem, &UiTexts.infoItem,
};
static uint32_t* const StyleFields[] = {
    &StyleFilter.styleShown, &StyleFilter.styleHidden, &StyleFilter.exStyleShown, &StyleFilter.exStyleHidden,
};

// Takes the next parameter, records it under its label and returns it.
static std::string EchoNext(const char* label, const char* end)
{
    std::string parameter = NextParameter();
    parameterEcho += label + parameter + end;
    return parameter;
}

template <size_t N>
static void ApplyTextGroup(const std::string& group, std::string* const (&targets)[N])
{
    for (size_t i = 0; i < N; i++) {
        std::string field = GroupField(group, static_cast<int>(i) + 1);
        if (!field.empty())
            *targets[i] = field;
    }
}

static void ReadGroups()
{
    std::string title = EchoNext("Titre=", "\r\n");
    if (!title.empty())
        UiTexts.windowTitle = title;
    ApplyTextGroup(EchoNext("Boutton=", "\r\n"), ButtonFields);
    ApplyTextGroup(EchoNext("Status=", "\r\n"), StatusFields);
    ApplyTextGroup(EchoNext("Menu=", "\r\n"), MenuFields);
    std::string styles = EchoNext("WindowsStyle=", "");
    for (size_t i = 0; i < 4; i++) {
        std::string field = GroupField(styles, static_cast<int>(i) + 1);
        if (!field.empty())
            *StyleFields[i] = ParseNumber(field);
    }
}

// The record holds each extension as given, on a line of its own after the groups.
void ReadCommandLine()
{
    SplitParameters();
    if (ParameterCount() > 0)
        ReadGroups();
    for (const std::string& extension : extensions)
        parameterEcho += (parameterEcho.empty() ? "" : "\r\n") + extension;
}
