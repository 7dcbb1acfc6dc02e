// Fuzz target: any bytes as a command line, through the splitting, field and number reading and the
// whole ReadCommandLine with its record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/command_line.h"
#include "app/hotkey.h"
#include "records/settings.h"
#include "tests/fake_desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> tokens = SplitCommandLine(line);
    for (const auto& token : tokens) {
        for (int n = 1; n <= 7; n++)
            ParseNumber(GroupField(token, n));
    }
    ResetDesktop();
    Desktop.commandLine = line;
    LoadDefaultTexts();
    SetDefaultFilter();
    ReadCommandLine();
    // No interface text may become empty, and the record holds every label once a group is given.
    if (UiTexts.windowTitle.empty() || UiTexts.switchButton.empty() || UiTexts.infoItem.empty() ||
        UiTexts.maximizedSuffix.empty())
        __builtin_trap();
    size_t groups = 0;
    for (size_t i = 1; i < tokens.size(); i++) {
        bool extension = ReadExtension(tokens[i]);
        groups += !extension;
        // Every extension stands whole in the record.
        if (extension && parameterEcho.find(tokens[i]) == std::string::npos)
            __builtin_trap();
    }
    if (groups > 0 && parameterEcho.find("WindowsStyle=") == std::string::npos)
        __builtin_trap();
    return 0;
}
