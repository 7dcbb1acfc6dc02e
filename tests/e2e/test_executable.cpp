// The exe as shipped: a 32-bit GUI program that imports system DLLs only, with the header and manifest of
// a careful Windows program, its icon, its version and copyright, within 96 KB; its stack guard, seeded
// in each run before any protected code, checked in its functions, and ending the process when a stack
// is smashed.
#include "e2e.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "app/stack_guard.h"
#include "brindelle_version.h"

static std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

template <typename T> static const T* At(const std::vector<char>& bytes, size_t offset)
{
    return offset + sizeof(T) <= bytes.size() ? reinterpret_cast<const T*>(bytes.data() + offset) : nullptr;
}

static const IMAGE_SECTION_HEADER* Section(const std::vector<char>& bytes, const IMAGE_NT_HEADERS32& headers, int i)
{
    size_t sections = reinterpret_cast<const char*>(IMAGE_FIRST_SECTION(&headers)) - bytes.data();
    return i < headers.FileHeader.NumberOfSections
               ? At<IMAGE_SECTION_HEADER>(bytes, sections + i * sizeof(IMAGE_SECTION_HEADER))
               : nullptr;
}

// The section that holds a relative virtual address, or null.
static const IMAGE_SECTION_HEADER* SectionOf(const std::vector<char>& bytes, const IMAGE_NT_HEADERS32& headers,
                                             DWORD rva)
{
    for (int i = 0; const IMAGE_SECTION_HEADER* section = Section(bytes, headers, i); i++)
        if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->Misc.VirtualSize)
            return section;
    return nullptr;
}

// The file offset of a relative virtual address, through the section that holds it.
static size_t FileOffset(const std::vector<char>& bytes, const IMAGE_NT_HEADERS32& headers, DWORD rva)
{
    const IMAGE_SECTION_HEADER* section = SectionOf(bytes, headers, rva);
    return section ? rva - section->VirtualAddress + section->PointerToRawData : bytes.size();
}

static std::vector<std::string> ImportedLibraries(const std::vector<char>& bytes, const IMAGE_NT_HEADERS32& headers)
{
    std::vector<std::string> names;
    const IMAGE_DATA_DIRECTORY& imports = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (size_t at = FileOffset(bytes, headers, imports.VirtualAddress);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const IMAGE_IMPORT_DESCRIPTOR* entry = At<IMAGE_IMPORT_DESCRIPTOR>(bytes, at);
        if (!entry || !entry->Name)
            break;
        size_t name = FileOffset(bytes, headers, entry->Name);
        if (name >= bytes.size())
            break;
        std::string library(bytes.data() + name, strnlen(bytes.data() + name, bytes.size() - name));
        std::transform(library.begin(), library.end(), library.begin(), [](char c) { return char(toupper(c)); });
        names.push_back(library);
    }
    std::sort(names.begin(), names.end());
    return names;
}

static std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The PE headers, or null where the file is no exe.
static const IMAGE_NT_HEADERS32* NtHeaders(const std::vector<char>& bytes)
{
    const IMAGE_DOS_HEADER* dos = At<IMAGE_DOS_HEADER>(bytes, 0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    const IMAGE_NT_HEADERS32* headers = At<IMAGE_NT_HEADERS32>(bytes, dos->e_lfanew);
    return headers && headers->Signature == IMAGE_NT_SIGNATURE ? headers : nullptr;
}

TEST(Executable, Win32GuiProgramThatImportsSystemLibrariesOnly)
{
    std::vector<char> bytes = FileBytes(ExePath());
    const IMAGE_NT_HEADERS32* headers = NtHeaders(bytes);
    ASSERT_NE(headers, nullptr) << ExePath() << " is no exe";
    EXPECT_EQ(Hex(headers->FileHeader.Machine), Hex(IMAGE_FILE_MACHINE_I386));
    EXPECT_EQ(Hex(headers->OptionalHeader.Magic), Hex(IMAGE_NT_OPTIONAL_HDR32_MAGIC)) << "not PE32";
    EXPECT_EQ(headers->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    // One portable file: the C and C++ runtimes are linked in, so none of MinGW's DLLs is needed.
    EXPECT_EQ(Joined(ImportedLibraries(bytes, *headers)), "COMCTL32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL");
}

// What the loader reads before the program runs: placed at a random address (so its relocations are
// kept), its data never executed, no handler of structured exceptions in the image (none is installed
// in it, so none can be faked there), no compatibility shims of a terminal server, and Windows 7 as the
// oldest system it runs on.
TEST(Executable, HeaderAsksForTheLoadingOfACarefulProgram)
{
    std::vector<char> bytes = FileBytes(ExePath());
    const IMAGE_NT_HEADERS32* headers = NtHeaders(bytes);
    ASSERT_NE(headers, nullptr) << ExePath() << " is no exe";
    const IMAGE_OPTIONAL_HEADER32& optional = headers->OptionalHeader;
    static const struct {
        const char* name;
        WORD bit;
    } Characteristics[] = {
        /* name                    bit */
        { "DYNAMIC_BASE",          IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE },
        { "NX_COMPAT",             IMAGE_DLLCHARACTERISTICS_NX_COMPAT },
        { "NO_SEH",                IMAGE_DLLCHARACTERISTICS_NO_SEH },
        { "TERMINAL_SERVER_AWARE", IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE },
    };
    for (const auto& row : Characteristics)
        EXPECT_TRUE(optional.DllCharacteristics & row.bit)
            << row.name << " missing from the DLL characteristics " << Hex(optional.DllCharacteristics);
    EXPECT_FALSE(headers->FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED) << "relocations stripped";
    EXPECT_NE(optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u) << "no relocations to move it with";
    auto version = [](WORD major, WORD minor) { return std::to_string(major) + "." + std::to_string(minor); };
    EXPECT_EQ(version(optional.MajorSubsystemVersion, optional.MinorSubsystemVersion), "6.1") << "subsystem version";
    EXPECT_EQ(version(optional.MajorOperatingSystemVersion, optional.MinorOperatingSystemVersion), "6.1")
        << "operating system version";
}

// ---- the resource directory, read as Explorer reads it from the file ----

struct Resources {
    const std::vector<char>& bytes;
    const IMAGE_NT_HEADERS32& headers;
    size_t root;   // the file offset of the root directory; every directory offset counts from it
};

// A directory's entries in the file's order: named ones first, then ids in ascending order.
static std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> Entries(const Resources& resources, DWORD offset)
{
    const IMAGE_RESOURCE_DIRECTORY* directory = At<IMAGE_RESOURCE_DIRECTORY>(resources.bytes, resources.root + offset);
    std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> entries;
    size_t count = directory ? directory->NumberOfNamedEntries + directory->NumberOfIdEntries : 0;
    for (size_t i = 0; i < count; i++) {
        size_t at = resources.root + offset + sizeof *directory + i * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);
        if (const IMAGE_RESOURCE_DIRECTORY_ENTRY* entry = At<IMAGE_RESOURCE_DIRECTORY_ENTRY>(resources.bytes, at))
            entries.push_back(*entry);
    }
    return entries;
}

// The entries under the type of this id (RT_ICON...), none where the exe has no such resource.
static std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> EntriesOfType(const Resources& resources, WORD type)
{
    for (const auto& entry : Entries(resources, 0))
        if (!entry.NameIsString && entry.Id == type && entry.DataIsDirectory)
            return Entries(resources, entry.OffsetToDirectory);
    return {};
}

// A named resource's bytes in its first language.
static std::string ResourceBytes(const Resources& resources, const IMAGE_RESOURCE_DIRECTORY_ENTRY& name)
{
    if (!name.DataIsDirectory)
        return std::string();
    std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> languages = Entries(resources, name.OffsetToDirectory);
    if (languages.empty() || languages[0].DataIsDirectory)
        return std::string();
    const IMAGE_RESOURCE_DATA_ENTRY* data =
        At<IMAGE_RESOURCE_DATA_ENTRY>(resources.bytes, resources.root + languages[0].OffsetToData);
    size_t at = data ? FileOffset(resources.bytes, resources.headers, data->OffsetToData) : resources.bytes.size();
    if (at >= resources.bytes.size() || data->Size > resources.bytes.size() - at)
        return std::string();
    return std::string(resources.bytes.data() + at, data->Size);
}

// An icon image as the group's entry describes it: a DIB, whose height counts the mask below the
// colours, or a PNG (from Windows Vista on), whose header gives its size and its channels.
struct IconImage {
    bool png;
    int width, height, bitCount;
    bool softEdges;   // a 32-bit image: some pixel neither clear nor opaque, so its alpha is drawn
};

static uint32_t BigEndian(const std::string& bytes, size_t at)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

static IconImage ReadIconImage(const std::string& image)
{
    IconImage read = {};
    static const char PngSignature[] = "\x89PNG\r\n\x1a\n";
    if (image.size() >= 8 + 25 && !image.compare(0, 8, PngSignature, 8) && !image.compare(12, 4, "IHDR")) {
        read.png = true;
        read.width = BigEndian(image, 16);
        read.height = BigEndian(image, 20);
        int depth = static_cast<unsigned char>(image[24]), colourType = static_cast<unsigned char>(image[25]);
        read.bitCount = depth == 8 && colourType == 6 ? 32 : 0;   // 8-bit red, green, blue and alpha
        read.softEdges = read.bitCount == 32;
        return read;
    }
    BITMAPINFOHEADER header = {};
    if (image.size() < sizeof header)
        return read;
    std::memcpy(&header, image.data(), sizeof header);
    if (header.biSize != sizeof header)
        return read;
    read.width = header.biWidth;
    read.height = header.biHeight / 2;   // the mask's rows below the colours'
    read.bitCount = header.biBitCount;
    size_t pixels = size_t(read.width) * read.height;
    if (read.bitCount == 32 && image.size() >= sizeof header + 4 * pixels)
        for (size_t i = 0; i < pixels && !read.softEdges; i++) {
            unsigned char alpha = image[sizeof header + 4 * i + 3];
            read.softEdges = alpha != 0 && alpha != 255;
        }
    return read;
}

// The first icon group is what Explorer shows for the file. The window's small and big icon are 16 and
// 32 pixels at 96 DPI, 20 and 40 at 120, 24 and 48 at 144; Explorer's views take 16, 32, 48 and 256.
// Each size has a 32-bit image with alpha, the one every screen of more than 256 colours takes (the
// 256-pixel one PNG-compressed, as a bitmap it would take 262 KB), and the sizes of old a 4-bit one for
// screens of 16 colours. Each image that the group names must be there, of the size and depth the group
// gives it.
TEST(Executable, CarriesItsIconInTheSizesTheSystemAsksFor)
{
    std::vector<char> bytes = FileBytes(ExePath());
    const IMAGE_NT_HEADERS32* headers = NtHeaders(bytes);
    ASSERT_NE(headers, nullptr) << ExePath() << " is no exe";
    const IMAGE_DATA_DIRECTORY& section = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
    Resources resources = { bytes, *headers, FileOffset(bytes, *headers, section.VirtualAddress) };
    std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> groups = EntriesOfType(resources, 14);   // RT_GROUP_ICON
    ASSERT_FALSE(groups.empty()) << "no icon group: Explorer shows a generic program for the exe";
    std::string group = ResourceBytes(resources, groups[0]);
    std::vector<IconGroupEntry> entries = IconGroupEntries(group.data(), group.size());
    ASSERT_FALSE(entries.empty()) << "the first icon group holds no image";
    std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> icons = EntriesOfType(resources, 3);   // RT_ICON
    std::set<std::pair<int, int>> sizesAndDepths;
    std::string found;
    for (const IconGroupEntry& entry : entries) {
        int width = entry.width ? entry.width : 256, height = entry.height ? entry.height : 256;
        std::string name = std::to_string(width) + " x " + std::to_string(height) + " at " +
                           std::to_string(entry.bitCount) + " bits (icon " + std::to_string(entry.id) + ")";
        found += " " + name;
        std::string image;
        for (const auto& icon : icons)
            if (!icon.NameIsString && icon.Id == entry.id)
                image = ResourceBytes(resources, icon);
        IconImage read = ReadIconImage(image);
        EXPECT_FALSE(image.empty()) << name << ": the group names an image that the exe does not carry";
        EXPECT_EQ(image.size(), entry.bytes) << name << ": its size in the group";
        EXPECT_TRUE(read.png || read.width) << name << ": neither a bitmap nor a PNG";
        EXPECT_EQ(read.width, width) << name << ": the image's width";
        EXPECT_EQ(read.height, height) << name << ": the image's height";
        EXPECT_EQ(read.bitCount, entry.bitCount) << name << ": the image's depth";
        if (entry.bitCount == 32) {
            EXPECT_TRUE(read.softEdges) << name << ": its alpha channel is all clear or all opaque, so it is drawn "
                                        << "by its mask alone";
        }
        if (width == 256) {
            EXPECT_TRUE(read.png) << name << ": not PNG-compressed";
        }
        if (width == height && read.bitCount == entry.bitCount)
            sizesAndDepths.insert({ width, entry.bitCount });
    }
    for (int size : { 16, 20, 24, 32, 40, 48, 256 })
        EXPECT_TRUE(sizesAndDepths.count({ size, 32 }))
            << "no square 32-bit image of " << size << " pixels among" << found;
    for (int size : { 16, 20, 24, 32, 48 })
        EXPECT_TRUE(sizesAndDepths.count({ size, 4 }))
            << "no square 4-bit image of " << size << " pixels among" << found;
}

// The exe is small only while the C++ exception runtime stays out of it: the library's std::string
// alone would pull it in and grow the exe to over 200 KB (app/lean_runtime.h keeps it out). The program's
// own icon in five sizes, the resident mode and the list's icons took it past 64 KB, and the icon's 32-bit
// images with alpha (14,336 bytes) past 80 KB.
static const size_t MaxExeBytes = 96 * 1024;

TEST(Executable, StaysWithin96KBWithoutTheExceptionRuntime)
{
    std::vector<char> bytes = FileBytes(ExePath());
    ASSERT_FALSE(bytes.empty()) << "cannot read " << ExePath();
    EXPECT_LE(bytes.size(), MaxExeBytes)
        << ExePath() << " has grown to " << bytes.size() << " bytes, past 96 KB (" << MaxExeBytes
        << " bytes): its small size depends on keeping the C++ exception runtime out of it (no exceptions, "
        << "and app/lean_runtime.h force-included so that the library's std::string does not bring the unwinder in)";
}

TEST(Executable, CarriesItsManifest)
{
    HMODULE exe = LoadLibraryExA(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr) << "cannot open " << ExePath() << " for its resources";
    HRSRC found = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));   // the application manifest
    ASSERT_NE(found, nullptr) << "no manifest";
    std::string manifest(static_cast<const char*>(LockResource(LoadResource(exe, found))), SizeofResource(exe, found));
    FreeLibrary(exe);
    static const struct {
        const char* what;
        const char* text;
    } Entries[] = {
        /* what                               text */
        { "common controls 6",                "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"" },
        // No installer detection, no file or registry virtualization.
        { "run as invoker",                   "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>" },
        // Each system named gives the program its current behaviour rather than an older one's.
        { "supported on Windows 7",           "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>" },
        { "supported on Windows 8",           "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>" },
        { "supported on Windows 8.1",         "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>" },
        { "supported on Windows 10 and 11",   "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>" },
        { "aware of the screen's DPI",        ">true</dpiAware>" },
    };
    for (const auto& row : Entries)
        EXPECT_NE(manifest.find(row.text), std::string::npos) << row.what << ": no " << row.text << " in\n" << manifest;
}

static BOOL CALLBACK NoteLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR languages)
{
    reinterpret_cast<std::vector<std::string>*>(languages)->push_back(Hex(language));
    return TRUE;
}

// One language throughout: the resource's tag, its translation and the name of its string block.
TEST(Executable, CarriesItsVersionAndCopyrightInEnglish)
{
    HMODULE exe = LoadLibraryExA(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr) << "cannot open " << ExePath() << " for its resources";
    std::vector<std::string> tags;
    EnumResourceLanguagesA(exe, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), NoteLanguage,
                           reinterpret_cast<LONG_PTR>(&tags));   // RT_VERSION
    FreeLibrary(exe);
    EXPECT_EQ(tags, std::vector<std::string>{ Hex(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) })
        << "the languages the version resource is tagged with";

    DWORD ignored = 0;
    std::vector<char> version(GetFileVersionInfoSizeA(ExePath().c_str(), &ignored));
    ASSERT_FALSE(version.empty()) << "no version resource";
    ASSERT_TRUE(GetFileVersionInfoA(ExePath().c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
    void* found = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(version.data(), "\\VarFileInfo\\Translation", &found, &length));
    ASSERT_EQ(length, 2 * sizeof(WORD)) << "expected one translation";
    const WORD* translation = static_cast<const WORD*>(found);
    EXPECT_EQ(Hex(translation[0]), Hex(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))) << "the translation's language";
    EXPECT_EQ(translation[1], 1252) << "the translation's code page";

    char block[32];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04X%04X\\", translation[0], translation[1]);
    static const struct {
        const char* name;
        const char* value;
    } Strings[] = {
        /* name              value */
        { "ProductName",     "Brindelle" },
        { "ProductVersion",  BRINDELLE_VERSION },
        { "LegalCopyright",  BRINDELLE_COPYRIGHT },   // LICENSE's line
    };
    for (const auto& row : Strings) {
        char* value = nullptr;
        UINT size = 0;
        std::string key = block + std::string(row.name);
        ASSERT_TRUE(VerQueryValueA(version.data(), key.c_str(), reinterpret_cast<void**>(&value), &size)) << key;
        EXPECT_STREQ(value, row.value) << row.name;
    }
}

// ---- the stack guard ----

// Where the file holds the stack guard: the one aligned word of initialized, writable data that holds
// its value before seeding; 0 where no word or more than one does.
static DWORD StackGuardRva(const std::vector<char>& bytes, const IMAGE_NT_HEADERS32& headers)
{
    const DWORD WritableData = IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_WRITE;
    DWORD found = 0;
    int count = 0;
    for (int i = 0; const IMAGE_SECTION_HEADER* section = Section(bytes, headers, i); i++) {
        if ((section->Characteristics & WritableData) != WritableData)
            continue;
        DWORD size = std::min(section->SizeOfRawData, section->Misc.VirtualSize);
        for (DWORD at = 0; at + sizeof(uint32_t) <= size; at += sizeof(uint32_t)) {
            const uint32_t* word = At<uint32_t>(bytes, section->PointerToRawData + at);
            if (word && *word == StackGuardInFile) {
                found = section->VirtualAddress + at;
                count++;
            }
        }
    }
    return count == 1 ? found : 0;
}

// The places in the exe's code that name the guard's address, read from the base relocations, which list
// every absolute address in the image: a protected function names it twice (its canary stored, then
// checked), the seeding once or twice.
static int GuardReferencesInCode(const std::vector<char>& bytes, const IMAGE_NT_HEADERS32& headers, DWORD guardRva)
{
    const IMAGE_DATA_DIRECTORY& relocations = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    DWORD guardAddress = headers.OptionalHeader.ImageBase + guardRva;
    size_t start = FileOffset(bytes, headers, relocations.VirtualAddress);
    int count = 0;
    for (size_t at = start; at < start + relocations.Size;) {
        const IMAGE_BASE_RELOCATION* block = At<IMAGE_BASE_RELOCATION>(bytes, at);
        if (!block || block->SizeOfBlock < sizeof *block)
            break;
        size_t end = at + block->SizeOfBlock;
        for (size_t entry = at + sizeof *block; entry + sizeof(WORD) <= end; entry += sizeof(WORD)) {
            const WORD* fixup = At<WORD>(bytes, entry);
            if (!fixup || *fixup >> 12 != IMAGE_REL_BASED_HIGHLOW)
                continue;
            DWORD rva = block->VirtualAddress + (*fixup & 0xFFF);
            const IMAGE_SECTION_HEADER* section = SectionOf(bytes, headers, rva);
            const DWORD* target = At<DWORD>(bytes, FileOffset(bytes, headers, rva));
            if (section && section->Characteristics & IMAGE_SCN_MEM_EXECUTE && target && *target == guardAddress)
                count++;
        }
        at = end;
    }
    return count;
}

// Compiled with -fstack-protector-strong, the exe's functions that hold an array or take a local's
// address store the guard and check it: about 130 places in this round's build, against about 30 with
// the weaker -fstack-protector and 2 (the seeding's) without either.
static const int MinGuardReferences = 64;

// The exe's file, and where in it the guard lies.
class StackGuard : public testing::Test {
protected:
    void SetUp() override
    {
        bytes = FileBytes(ExePath());
        headers = NtHeaders(bytes);
        ASSERT_NE(headers, nullptr) << ExePath() << " is no exe";
        guardRva = StackGuardRva(bytes, *headers);
        ASSERT_NE(guardRva, 0u) << "not one word of the exe's data holds the guard's value " << Hex(StackGuardInFile);
    }
    std::vector<char> bytes;
    const IMAGE_NT_HEADERS32* headers = nullptr;
    DWORD guardRva = 0;
};

TEST_F(StackGuard, IsCheckedThroughoutTheExesCode)
{
    EXPECT_GE(GuardReferencesInCode(bytes, *headers, guardRva), MinGuardReferences)
        << "the exe's code names the stack guard in too few places: is it still built with -fstack-protector-strong?";
}

// The guard as the running program holds it: at its exe's base (the first module listed) + the guard's place.
static testing::AssertionResult ReadGuard(const Program& program, DWORD guardRva, uint32_t& guard)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program.info.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return testing::AssertionFailure() << "the modules of the program cannot be read (error " << GetLastError()
                                           << ")";
    MODULEENTRY32 exe = {};
    exe.dwSize = sizeof exe;
    BOOL listed = Module32First(snapshot, &exe);
    CloseHandle(snapshot);
    SIZE_T read = 0;
    if (!listed || !ReadProcessMemory(program.info.hProcess, exe.modBaseAddr + guardRva, &guard, sizeof guard, &read) ||
        read != sizeof guard)
        return testing::AssertionFailure() << "cannot read the guard of the program (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

// One instance runs at a time: the first is ended before the second starts.
TEST_F(StackGuard, EachRunSeedsAGuardOfItsOwn)
{
    uint32_t guards[2] = {};
    for (uint32_t& guard : guards) {
        Program program;
        ASSERT_TRUE(LaunchReady(program));
        ASSERT_TRUE(ReadGuard(program, guardRva, guard));
        ASSERT_TRUE(PressKey(program.main, VK_ESCAPE));
        ASSERT_TRUE(EndedCleanly(program));
    }
    EXPECT_NE(Hex(guards[0]), Hex(StackGuardInFile)) << "the first run's guard is the file's: it was never seeded";
    EXPECT_NE(Hex(guards[1]), Hex(StackGuardInFile)) << "the second run's guard is the file's: it was never seeded";
    EXPECT_NE(Hex(guards[0]), Hex(guards[1])) << "two runs hold the same guard";
}

// stack_guard_check.cpp, built with the exe's options and its stack guard, run with a parameter.
struct GuardCheckCase {
    const char* name;
    const char* parameter;
    DWORD exitCode;
};

static const GuardCheckCase GuardChecks[] = {
    /* name                    parameter  exit code */
    // The guard was seeded before the first constructor ran (2 otherwise), and main's own check passes.
    { "ProtectedMainReturns",  "",        0 },
    // Ended at once by the failure, before the smashed return could run.
    { "SmashedStackEndsIt",    "smash",   STATUS_STACK_BUFFER_OVERRUN },
};

static void PrintTo(const GuardCheckCase& row, std::ostream* out) { *out << row.name; }

class StackGuardProgram : public testing::TestWithParam<GuardCheckCase> {};

TEST_P(StackGuardProgram, EndsWithItsExitCode)
{
    const GuardCheckCase& row = GetParam();
    LaunchOptions options;
    options.exePath = DriverDirectory() + "\\stack_guard_check.exe";
    options.parameters = row.parameter;
    Program program;
    ASSERT_TRUE(Launch(program, options));
    EXPECT_TRUE(WaitForExit(program, row.exitCode));
}

INSTANTIATE_TEST_SUITE_P(Built, StackGuardProgram, testing::ValuesIn(GuardChecks), RowName());
