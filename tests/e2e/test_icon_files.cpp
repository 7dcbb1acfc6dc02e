// What a program file's icon resources hold, whatever it is: a listed window shows its file's image that
// fits the small-icon size best, or the default icon where any of it does not check, and the search goes on
// to the next program's icon, in this walk and the next.
#include "e2e.h"

static const COLORREF Red = RGB(220, 20, 20), Green = RGB(20, 170, 40), Blue = RGB(30, 40, 230);

static void PutLittle32(std::vector<BYTE>& bytes, size_t at, DWORD value)
{
    for (int i = 0; i < 4; i++)
        bytes.at(at + i) = BYTE(value >> 8 * i);
}

static IconFile OneImage(const std::vector<BYTE>& image) { return { IconGroupBytes({ IconEntry(1, 16, image) }), { { 1, image } } }; }
static IconFile OneBitmapOfWidth(DWORD width)
{
    std::vector<BYTE> image = SolidIconImage(16, Blue);
    PutLittle32(image, 4, width);   // biWidth
    return OneImage(image);
}

static IconFile WholeBitmap() { return OneImage(SolidIconImage(16, Blue)); }
static IconFile WholePng() { return OneImage(SolidPngImage(16, 16, Blue)); }
static IconFile BestOfThreeSizes()
{
    std::vector<BYTE> larger = SolidIconImage(32, Green), wanted = SolidIconImage(16, Blue), largest = SolidIconImage(48, Red);
    return { IconGroupBytes({ IconEntry(1, 32, larger), IconEntry(2, 16, wanted), IconEntry(3, 48, largest) }),
             { { 1, larger }, { 2, wanted }, { 3, largest } } };
}
static IconFile CountOf65535WithOneEntry()
{
    IconFile file = WholeBitmap();
    file.group[4] = file.group[5] = 0xFF;
    return file;
}
static IconFile MissingImage()
{
    IconFile file = WholeBitmap();
    file.images[0].first = 2;   // the group names image 1
    return file;
}
static IconFile HugeImageBytes()
{
    IconFile file = WholeBitmap();
    PutLittle32(file.group, 6 + 8, 0xFFFFFFF0);   // the entry's bytes
    return file;
}
static IconFile HugeBitmapWidth() { return OneBitmapOfWidth(0x7FFFFFFF); }
static IconFile TruncatedPng()
{
    std::vector<BYTE> png = SolidPngImage(16, 16, Blue);
    png.resize(png.size() / 2);
    return OneImage(png);
}
static IconFile EmptyGroup()
{
    IconFile file = WholeBitmap();
    file.group = IconGroupBytes({});
    return file;
}
static IconFile ShortGroup()
{
    IconFile file = WholeBitmap();
    file.group.resize(6 + 7);   // half an entry
    return file;
}
static IconFile ZeroWidthBitmap() { return OneBitmapOfWidth(0); }
static IconFile ZeroWidthPng() { return OneImage(SolidPngImage(0, 16, Blue)); }

// The size of the file's first group as its resource directory gives it, written over: the loader takes
// it from the file, as it takes everything else there.
static testing::AssertionResult ClaimGroupSize(const std::string& path, DWORD size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return testing::AssertionFailure() << "cannot open " << path;
    std::vector<BYTE> bytes(GetFileSize(file, nullptr));
    DWORD done = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    auto at = [&](DWORD offset) { return bytes.data() + offset; };
    const IMAGE_NT_HEADERS32& nt = *reinterpret_cast<const IMAGE_NT_HEADERS32*>(at(reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0))->e_lfanew));
    DWORD directoryRva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress, base = 0;
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(&nt);
    for (int i = 0; i < nt.FileHeader.NumberOfSections; i++)
        if (directoryRva >= sections[i].VirtualAddress && directoryRva < sections[i].VirtualAddress + sections[i].Misc.VirtualSize)
            base = sections[i].PointerToRawData + (directoryRva - sections[i].VirtualAddress);
    // Type 14, then the first name, then the first language: its data entry.
    DWORD level = base;
    for (WORD wanted : { WORD(14), WORD(0), WORD(0) }) {
        const IMAGE_RESOURCE_DIRECTORY& directory = *reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY*>(at(level));
        const IMAGE_RESOURCE_DIRECTORY_ENTRY* entries = reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(&directory + 1);
        int count = directory.NumberOfNamedEntries + directory.NumberOfIdEntries, i = 0;
        while (i < count && wanted && entries[i].Id != wanted)
            i++;
        if (i == count)
            return testing::AssertionFailure() << path << " has no icon group";
        level = base + (entries[i].OffsetToData & 0x7FFFFFFF);
    }
    reinterpret_cast<IMAGE_RESOURCE_DATA_ENTRY*>(at(level))->Size = size;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    bool written = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size();
    CloseHandle(file);
    return written ? testing::AssertionSuccess() : testing::AssertionFailure() << "cannot write " << path;
}

struct IconFileRow {
    const char* name;
    IconFile (*make)();
    bool shown;         // its colour shows; else the default icon
    COLORREF colour;
    DWORD groupClaims;  // when not 0, the size the file's resource directory gives its group
};
void PrintTo(const IconFileRow& row, std::ostream* os) { *os << row.name; }

static const IconFileRow IconFileRows[] = {
    /* name                         resources                  shown  colour  group's size */
    { "WholeBitmap",                WholeBitmap,               true,  Blue,    0 },
    { "WholePng",                   WholePng,                  true,  Blue,    0 },
    { "BestOfThreeSizes",           BestOfThreeSizes,          true,  Blue,    0 },
    { "CountOf65535WithOneEntry",   CountOf65535WithOneEntry,  false, 0,    0 },
    { "MissingImage",               MissingImage,              false, 0,    0 },
    { "HugeImageBytes",             HugeImageBytes,            false, 0,    0 },
    { "HugeBitmapWidth",            HugeBitmapWidth,           false, 0,    0 },
    { "TruncatedPng",               TruncatedPng,              false, 0,    0 },
    { "EmptyGroup",                 EmptyGroup,                false, 0,    0 },
    { "ShortGroup",                 ShortGroup,                false, 0,    0 },
    { "ZeroWidthBitmap",            ZeroWidthBitmap,           false, 0,    0 },
    { "ZeroWidthPng",               ZeroWidthPng,              false, 0,    0 },
    // The group's count and its size in the directory agree, and both reach far past the file.
    { "GroupPastTheFile",           CountOf65535WithOneEntry,  false, 0,    6 + 14 * 65535 },
};

class IconFiles : public testing::TestWithParam<IconFileRow> {};

// The walk meets the row's window first, then the next program's; a second walk must find both again, as
// a worker that faulted in the first would not.
TEST_P(IconFiles, EachShowsItsIconOrTheDefaultAndTheNextProgramsIconIsFound)
{
    const IconFileRow& row = GetParam();
    ASSERT_EQ(GetSystemMetrics(SM_CXSMICON), 16) << "the rows' sizes are those of 96 DPI";
    ExeCopy nextExe, rowExe;
    ASSERT_TRUE(MakeIconProgram(nextExe, "brindelle_icons_next.exe", Red));
    ASSERT_TRUE(MakeIconProgram(rowExe, "brindelle_icons_row.exe", row.make()));
    if (row.groupClaims) {
        ASSERT_TRUE(ClaimGroupSize(rowExe.path, row.groupClaims));
    }
    Program next, tested;
    ASSERT_TRUE(OpenIconHost(next, nextExe, 1));
    ASSERT_TRUE(OpenIconHost(tested, rowExe, 1));
    Fixture selected;
    ASSERT_TRUE(OpenFixture(selected, { "Fixture selected" }));
    Program program;
    ASSERT_TRUE(LaunchReady(program));
    HWND rowWindow = IconHostWindows(tested).at(0), nextWindow = IconHostWindows(next).at(0);
    for (int walk = 1; walk <= 2; walk++) {
        if (walk == 2) {
            DWORD_PTR ignored;
            ASSERT_TRUE(SendMessageTimeoutA(program.main, WM_COMMAND, RefreshCommand, 0, SMTO_ABORTIFHUNG,
                                            DefaultTimeoutMs, &ignored));
        }
        ASSERT_TRUE(WaitForIcons(program)) << "walk " << walk << "; the program is running: " << IsRunning(program);
        std::map<HWND, COLORREF> colours = { { nextWindow, Red } };
        std::vector<HWND> defaults;
        if (row.shown)
            colours[rowWindow] = row.colour;
        else
            defaults.push_back(rowWindow);
        ExpectRowColours(program, colours, defaults);
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
    EXPECT_TRUE(EndedCleanly(program));
}

INSTANTIATE_TEST_SUITE_P(Resources, IconFiles, testing::ValuesIn(IconFileRows), RowName());
