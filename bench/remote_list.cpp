// Reading a list of another process: each item's text and data, to check that a floor lists what the
// switcher lists.
#include "bench.h"

#include <commctrl.h>

struct ListItem {
    uint32_t data;
    std::string text;
    bool operator==(const ListItem& other) const { return data == other.data && text == other.text; }
};

// Each item's text and data, through a block of memory inside the list's process.
static std::vector<ListItem> ItemsOf(HWND list)
{
    std::vector<ListItem> items;
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    const int textSize = 1024;
    char* remote = process ? static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + textSize,
                                                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
                           : nullptr;
    LRESULT count = remote ? Ask(list, LVM_GETITEMCOUNT, 0, 0) : 0;
    for (int index = 0; index < count; index++) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = remote + sizeof item;
        item.cchTextMax = textSize;
        char text[textSize] = "";
        // The list may answer with pszText pointing at its own copy of the text: it is read from there.
        if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr) ||
            Ask(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote)) <= 0 ||
            !ReadProcessMemory(process, remote, &item, sizeof item, nullptr) ||
            !ReadProcessMemory(process, item.pszText, text, textSize - 1, nullptr))
            break;
        items.push_back({ static_cast<uint32_t>(item.lParam), text });
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    if (process)
        CloseHandle(process);
    return items;
}

// The entries of the benchmark's own programs' windows are left aside: each lists all but its own.
std::string SameListing(HWND switcherList, HWND floorList, const std::vector<HWND>& programs)
{
    auto items = [&](HWND list) {
        std::vector<ListItem> read = ItemsOf(list);
        read.erase(std::remove_if(read.begin(), read.end(), [&](const ListItem& item) {
                       return std::any_of(programs.begin(), programs.end(), [&](HWND program) {
                           return item.data == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(program));
                       });
                   }),
                   read.end());
        return read;
    };
    std::vector<ListItem> own = items(switcherList), floor = items(floorList);
    if (own == floor)
        return "yes, " + std::to_string(own.size()) + " items";
    size_t at = std::mismatch(own.begin(), own.end(), floor.begin(), floor.end()).first - own.begin();
    Say("the floor's list differs from brindelle's at item %zu of %zu and %zu: \"%s\" and \"%s\"\n",
                 at, own.size(), floor.size(), at < own.size() ? own[at].text.c_str() : "(none)",
                 at < floor.size() ? floor[at].text.c_str() : "(none)");
    return "**no**, from item " + std::to_string(at);
}
