// Win32 definitions of the window-manager calls.
#include <windows.h>

#include "winlist/window_manager.h"

#include "winlist/icon_resource.h"
#include "winlist/system_library.h"

// Carries out the window-manager calls on Win32, turning the program's 32-bit handles into HWNDs
// on the way in and back on the way out. The functions hold no window state: a handle may go stale
// between two calls, so failures come back as 0, false or empty text. Only the desktop handle and
// the looked-up dwmapi entry are kept between calls. The assertions stop the build if a constant
// of the header differs from Win32's, which lets the functions pass those values straight through.
static_assert(LongStyle == GWL_STYLE && LongExStyle == GWL_EXSTYLE && LongParent == GWL_HWNDPARENT &&
              LongId == GWL_ID && LongInstance == GWL_HINSTANCE && LongUserData == GWL_USERDATA &&
              LongWndProc == GWL_WNDPROC, "window long indexes");
static_assert(ShowHide == SW_HIDE && ShowMaximized == SW_SHOWMAXIMIZED && ShowMinimize == SW_MINIMIZE &&
              ShowRestore == SW_RESTORE, "show commands");
static_assert(StyleVisible == WS_VISIBLE && StyleMinimize == WS_MINIMIZE && StyleMaximize == WS_MAXIMIZE &&
              StyleMinimizeBox == WS_MINIMIZEBOX && StyleMaximizeBox == WS_MAXIMIZEBOX &&
              StyleThickFrame == WS_THICKFRAME && ExStyleToolWindow == WS_EX_TOOLWINDOW, "style bits");

// Win32 window handles have only 32 significant bits even in a 64-bit process, so narrowing and
// widening one names the same window, and 0 becomes null.
static HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window)); }
static WindowHandle Handle(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(window)); }

static BOOL CALLBACK AddTopLevelWindow(HWND window, LPARAM windows)
{
    // The LPARAM is the address of the caller's local vector, which outlives the enumeration
    // because that runs synchronously. Returning FALSE would end the walk here.
    reinterpret_cast<std::vector<WindowHandle>*>(windows)->push_back(Handle(window));
    return TRUE;
}

// The thread's own desktop holds the windows that EnumWindows hands over, and EnumDesktopWindows hands
// them over in one call. Wine's EnumWindows also asks whether each window still exists before handing it
// over, a round trip to the window manager per window, which the walk does not need.
std::vector<WindowHandle> WmTopLevelWindows()
{
    static HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
    std::vector<WindowHandle> windows;
    EnumDesktopWindows(desktop, AddTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool WmIsChildWindow(WindowHandle window)
{
    // GA_PARENT gives the real parent, never the owner as GetParent may, so an owned dialog still
    // counts as top-level. A dead handle gives null, hence false.
    HWND parent = GetAncestor(Hwnd(window), GA_PARENT);
    return parent && parent != GetDesktopWindow();
}

uint32_t WmWindowLong(WindowHandle window, WindowLong index) { return static_cast<uint32_t>(GetWindowLongA(Hwnd(window), index)); }
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units");
static wchar_t* Wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

void WmWindowText(WindowHandle window, char16_t* buffer, int count)
{
    int length = GetWindowTextW(Hwnd(window), Wide(buffer), count);
    buffer[length > 0 && length < count ? length : 0] = u'\0';
}
void WmShow(WindowHandle window, ShowCommand command) { ShowWindowAsync(Hwnd(window), command); }
void WmSetForeground(WindowHandle window) { SetForegroundWindow(Hwnd(window)); }
WindowHandle WmForegroundWindow() { return Handle(GetForegroundWindow()); }
bool WmIsShown(WindowHandle window) { return IsWindowVisible(Hwnd(window)); }
void WmPostClose(WindowHandle window) { PostMessageA(Hwnd(window), WM_CLOSE, 0, 0); }

std::u16string WmLowerCase(const std::u16string& text)
{
    std::u16string lower = text;
    if (!lower.empty())
        CharLowerBuffW(Wide(&lower[0]), static_cast<DWORD>(lower.size()));
    return lower;
}

std::u16string WmFromAnsi(const std::string& text)
{
    int length = static_cast<int>(text.size());
    std::u16string wide(length, u'\0');   // never more units than bytes
    // MultiByteToWideChar rejects a length of 0. Double-byte characters yield fewer units than
    // bytes, so the string shrinks to the number written, or to empty on failure.
    if (length)
        wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), length, Wide(&wide[0]), length));
    return wide;
}

// dwmapi.dll is loaded once, on first use, rather than imported: the exe still starts where it is missing.
using DwmGetWindowAttributeCall = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
static const DWORD DwmCloakedAttribute = 14;   // DWMWA_CLOAKED, Windows 8 on; earlier systems answer an error

static DwmGetWindowAttributeCall DwmGetWindowAttributeEntry()
{
    static bool loaded;
    static DwmGetWindowAttributeCall entry;
    if (loaded)
        return entry;
    // Set before the attempt, so that a missing library or entry is remembered as null and not
    // looked up again for each window.
    loaded = true;
    // By full path: a dwmapi.dll planted beside the portable exe (a Downloads folder) is never loaded.
    if (HMODULE dwmapi = reinterpret_cast<HMODULE>(LoadSystemLibrary("dwmapi.dll"))) {
        FARPROC found = GetProcAddress(dwmapi, "DwmGetWindowAttribute");
        entry = reinterpret_cast<DwmGetWindowAttributeCall>(reinterpret_cast<void*>(found));
    }
    return entry;
}

bool WmIsCloaked(WindowHandle window)
{
    DwmGetWindowAttributeCall getAttribute = DwmGetWindowAttributeEntry();
    DWORD cloaked = 0;
    return getAttribute && getAttribute(Hwnd(window), DwmCloakedAttribute, &cloaked, sizeof cloaked) == S_OK && cloaked;
}

// ---- icons ----

static_assert(IconSmall == ICON_SMALL && IconBig == ICON_BIG && IconSmall2 == ICON_SMALL2, "icon kinds");

static_assert(SendNormal == SMTO_NORMAL && SendAbortIfHung == SMTO_ABORTIFHUNG, "send flags");

bool WmMessageIcon(WindowHandle window, IconKind kind, uint32_t flags, int timeoutMs, IconHandle& icon)
{
    DWORD_PTR answer = 0;
    bool answered = SendMessageTimeoutW(Hwnd(window), WM_GETICON, kind, 0, flags, timeoutMs, &answer) != 0;
    icon = answered ? answer : 0;
    return answered;
}

IconHandle WmClassIcon(WindowHandle window, bool small)
{
    return static_cast<IconHandle>(GetClassLongPtrW(Hwnd(window), small ? GCLP_HICONSM : GCLP_HICON));
}

WindowOwner WmWindowOwner(WindowHandle window)
{
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(Hwnd(window), &process);
    return { process, thread };
}

ProcessHandle WmOpenProcess(uint32_t process)
{
    return reinterpret_cast<ProcessHandle>(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
}

void WmCloseProcess(ProcessHandle process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

int WmProcessImagePath(ProcessHandle process, char16_t (&path)[PathUnits])
{
    static_assert(PathUnits == MAX_PATH, "paths");
    DWORD length = PathUnits;
    if (!QueryFullProcessImageNameW(reinterpret_cast<HANDLE>(process), 0, Wide(path), &length))
        length = 0;
    path[length] = u'\0';
    return static_cast<int>(length);
}

// Asked once: a process runs under WOW64 or not for its whole life.
int WmRedirectedWindowsFolder(char16_t (&folder)[PathUnits])
{
    static int redirected = -1;
    BOOL wow64 = FALSE;
    if (redirected < 0)
        redirected = IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
    UINT length = redirected ? GetSystemWindowsDirectoryW(Wide(folder), PathUnits) : 0;
    return length < PathUnits ? static_cast<int>(length) : 0;
}

bool WmFileStamp(const char16_t* path, FileStamp& stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA file;
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(path), GetFileExInfoStandard, &file))
        return false;
    stamp = { uint64_t(file.ftLastWriteTime.dwHighDateTime) << 32 | file.ftLastWriteTime.dwLowDateTime,
              uint64_t(file.nFileSizeHigh) << 32 | file.nFileSizeLow };
    return true;
}

// The loader takes a resource's place and size from the file: bytes that lie past what it mapped of the
// file would fault the very reads that check them.
static bool Mapped(const uint8_t* data, DWORD size)
{
    const uint8_t* end = data + size;
    if (!data || end < data)
        return false;
    MEMORY_BASIC_INFORMATION region;
    for (const uint8_t* at = data; at < end; at = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize)
        if (!VirtualQuery(at, &region, sizeof region) || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
            return false;
    return true;
}

struct ResourceBytes {
    const uint8_t* data;
    DWORD size;
};

static ResourceBytes ResourceOf(HMODULE file, const wchar_t* name, const wchar_t* type)
{
    HRSRC found = FindResourceW(file, name, type);
    HGLOBAL loaded = found ? LoadResource(file, found) : nullptr;
    ResourceBytes bytes = { loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr,
                            found ? SizeofResource(file, found) : 0 };
    return Mapped(bytes.data, bytes.size) ? bytes : ResourceBytes{ nullptr, 0 };
}

static const wchar_t* const IconType = MAKEINTRESOURCEW(3), *const IconGroupType = MAKEINTRESOURCEW(14);   // RT_ICON, RT_GROUP_ICON

struct FirstGroup {
    SIZE wanted;
    IconGroupChoice choice;
};

// The first group in the file's order, the one Explorer shows; a string name lives only during its call.
static BOOL CALLBACK ChooseInFirstGroup(HMODULE file, LPCWSTR type, LPWSTR name, LONG_PTR first)
{
    FirstGroup& group = *reinterpret_cast<FirstGroup*>(first);
    ResourceBytes bytes = ResourceOf(file, name, type);
    group.choice = ChooseIconImage(bytes.data, bytes.size, group.wanted.cx, group.wanted.cy);
    return FALSE;
}

// The file is read as data, never run: its resources are mapped, and an icon is made only from an image
// whose every byte checks. The system's own readers of icon groups (PrivateExtractIconsW under Wine) trust
// the directory's count and read past the resource.
IconHandle WmFileIcon(const char16_t* path)
{
    HMODULE file = LoadLibraryExW(reinterpret_cast<const wchar_t*>(path), nullptr,
                                  LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    if (!file)
        return 0;
    FirstGroup group = { { GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON) }, {} };
    EnumResourceNamesW(file, IconGroupType, ChooseInFirstGroup, reinterpret_cast<LONG_PTR>(&group));
    HICON icon = nullptr;
    if (group.choice.id) {
        ResourceBytes image = ResourceOf(file, MAKEINTRESOURCEW(group.choice.id), IconType);
        if (size_t length = CheckedIconImage(image.data, image.size, group.choice.bytes))
            icon = CreateIconFromResourceEx(const_cast<BYTE*>(image.data), static_cast<DWORD>(length), TRUE, 0x00030000,
                                            group.wanted.cx, group.wanted.cy, LR_DEFAULTCOLOR);
    }
    FreeLibrary(file);
    return reinterpret_cast<IconHandle>(icon);
}
