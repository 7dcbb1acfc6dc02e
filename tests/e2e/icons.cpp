// Icon programs for the list to show, and reading the icons back from the program and from the screen.
#include "e2e.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "probe.h"

// ---- programs with an icon of one colour ----

#pragma pack(push, 2)
struct IconGroup {   // RT_GROUP_ICON with one entry
    WORD reserved, type, count;
    BYTE width, height, colours, zero;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// One image of 24 bits a pixel: the header (its height counts the mask too), the colours bottom-up, then
// an AND mask of zeros, which makes every pixel opaque.
static std::vector<BYTE> SolidIconImage(int size, COLORREF colour)
{
    int rowBytes = (size * 3 + 3) & ~3, maskRowBytes = (size + 31) / 32 * 4;
    BITMAPINFOHEADER header = { sizeof header, size, size * 2, 1, 24, BI_RGB,
                                static_cast<DWORD>((rowBytes + maskRowBytes) * size), 0, 0, 0, 0 };
    std::vector<BYTE> image(reinterpret_cast<BYTE*>(&header), reinterpret_cast<BYTE*>(&header) + sizeof header);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++)
            image.insert(image.end(), { GetBValue(colour), GetGValue(colour), GetRValue(colour) });
        image.resize(image.size() + rowBytes - size * 3, 0);
    }
    image.resize(image.size() + maskRowBytes * size, 0);
    return image;
}

testing::AssertionResult MakeIconProgram(ExeCopy& exe, const char* name, COLORREF colour)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    exe.path = std::string(temp) + name;
    std::string host = DriverDirectory() + "\\..\\..\\window_host.exe";
    if (!CopyFileA(host.c_str(), exe.path.c_str(), FALSE))
        return testing::AssertionFailure() << "cannot copy " << host << " to " << exe.path << " (error " << GetLastError()
                                           << ")";
    const int size = 16;
    std::vector<BYTE> image = SolidIconImage(size, colour);
    IconGroup group = { 0, 1, 1, size, size, 0, 0, 1, 24, static_cast<DWORD>(image.size()), 1 };
    HANDLE update = BeginUpdateResourceA(exe.path.c_str(), FALSE);
    bool written = update &&
                   UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(1), 0, image.data(), static_cast<DWORD>(image.size())) &&
                   UpdateResourceA(update, RT_GROUP_ICON, MAKEINTRESOURCEA(1), 0, &group, sizeof group);
    if (!update || !EndUpdateResourceA(update, !written) || !written)
        return testing::AssertionFailure() << "cannot give " << exe.path << " its icon (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

testing::AssertionResult OpenIconHost(Program& host, const ExeCopy& exe, int windows)
{
    static int serial;
    std::string readyName = "BrindelleE2eIconHost" + std::to_string(GetCurrentProcessId()) + "_" +
                            std::to_string(++serial);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    LaunchOptions options;
    options.exePath = exe.path;
    options.parameters = "many " + std::to_string(windows) + " " + readyName;
    testing::AssertionResult started = Launch(host, options);
    // Opening windows takes as long as the machine makes it: a minute is far more than a few hundred need.
    bool opened = started && WaitUntil([&] { return WaitForSingleObject(ready, 0) == WAIT_OBJECT_0 || !IsRunning(host); },
                                       60000) && IsRunning(host);
    CloseHandle(ready);
    if (!started)
        return started;
    if (!opened)
        return testing::AssertionFailure() << exe.path << " did not open its " << windows << " windows; running "
                                           << IsRunning(host);
    return testing::AssertionSuccess();
}

// ---- the program's side ----

uintptr_t IconsShownWalk(const Program& program)
{
    return reinterpret_cast<uintptr_t>(GetPropA(program.main, "BrindelleIconsShown"));
}

testing::AssertionResult WaitForIcons(const Program& program, DWORD timeoutMs)
{
    if (!WaitUntil([&] { return IconsShownWalk(program) != 0; }, timeoutMs))
        return testing::AssertionFailure() << "the icons of the last walk were not all shown within " << timeoutMs
                                           << " ms";
    return testing::AssertionSuccess();
}

// Polled every millisecond: a WaitUntil's ten would often see the icons of the walk found already.
testing::AssertionResult WaitForListPainted(const Program& program, DWORD timeoutMs)
{
    HWND list = Control(program, ListId);
    for (DWORD start = GetTickCount(); GetUpdateRect(list, nullptr, FALSE); Sleep(1))
        if (GetTickCount() - start >= timeoutMs)
            return testing::AssertionFailure() << "the list was not painted within " << timeoutMs << " ms";
    DWORD_PTR ignored;
    if (!SendMessageTimeoutA(list, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored))
        return testing::AssertionFailure() << "the list did not answer after its paint";
    return testing::AssertionSuccess();
}

// ---- the screen's side ----

testing::AssertionResult IconIsSmallIconSize(const Program& program, HWND window)
{
    HWND list = Control(program, ListId);
    ShownIcon icon;
    testing::AssertionResult read = ReadItemIcon(list, IndexOf(ListItems(list), window), icon);
    if (!read)
        return read;
    SIZE size = { icon.rect.right - icon.rect.left, icon.rect.bottom - icon.rect.top };
    if (size.cx != GetSystemMetrics(SM_CXSMICON) || size.cy != GetSystemMetrics(SM_CYSMICON))
        return testing::AssertionFailure() << "the icon is " << size.cx << " x " << size.cy << ", the screen's small ones "
                                           << GetSystemMetrics(SM_CXSMICON) << " x " << GetSystemMetrics(SM_CYSMICON);
    return testing::AssertionSuccess();
}

static int Distance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

static std::string ColourText(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

static const int ColourTolerance = 24;   // summed over the three channels

testing::AssertionResult AllOfColour(const ShownIcon& icon, COLORREF colour)
{
    for (size_t i = 0; i < icon.pixels.size(); i++)
        if (Distance(icon.pixels[i], colour) > ColourTolerance)
            return testing::AssertionFailure() << "pixel " << i << " of the icon at (" << icon.rect.left << ", "
                                               << icon.rect.top << ") is " << ColourText(icon.pixels[i]) << ", not "
                                               << ColourText(colour);
    return testing::AssertionSuccess();
}

// Drawn here the way the list draws it: the shared icon at the small-icon size, masked, on its background.
testing::AssertionResult IsDefaultIcon(HWND list, const ShownIcon& icon)
{
    int width = icon.rect.right - icon.rect.left, height = icon.rect.bottom - icon.rect.top;
    COLORREF background = static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0));
    HICON shared = static_cast<HICON>(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, width, height, LR_SHARED));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ before = SelectObject(memory, bitmap);
    RECT all = { 0, 0, width, height };
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, shared, width, height, 0, nullptr, DI_NORMAL);
    int differ = 0, first = -1;
    for (int i = 0; i < width * height; i++)
        if (Distance(GetPixel(memory, i % width, i / width), icon.pixels[i]) > ColourTolerance && differ++ == 0)
            first = i;
    COLORREF expected = first >= 0 ? GetPixel(memory, first % width, first / width) : 0;
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (differ)
        return testing::AssertionFailure() << differ << " of " << width * height
                                           << " pixels differ from the default application icon's, the first, pixel "
                                           << first << ", is " << ColourText(icon.pixels[first]) << " for "
                                           << ColourText(expected);
    return testing::AssertionSuccess();
}

// ---- an image found on the screen ----

// The screen's pixels in the area, as IconPixels gives them: 0x00RRGGBB rows top down.
static std::vector<uint32_t> ScreenPixels(const RECT& area)
{
    int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<uint32_t> pixels(width * height);
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    SelectObject(copy, previous);
    BITMAPINFO info = {};
    info.bmiHeader = { sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    GetDIBits(copy, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    for (uint32_t& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return pixels;
}

bool FindShownImage(const RECT& area, const std::string& image, int size, POINT& at)
{
    int width = area.right - area.left, height = area.bottom - area.top;
    if (image.empty() || width < size || height < size)
        return false;
    std::vector<uint32_t> drawn(size * size);
    std::memcpy(drawn.data(), image.data(), std::min(image.size(), drawn.size() * 4));
    std::vector<uint32_t> screen = ScreenPixels(area);
    for (int top = 0; top + size <= height; top++)
        for (int left = 0; left + size <= width; left++) {
            bool same = true;
            for (int y = 0; y < size && same; y++)
                for (int x = 0; x < size && same; x++) {
                    uint32_t pixel = drawn[y * size + x];
                    same = pixel == ClearPixel || pixel == screen[(top + y) * width + left + x];
                }
            if (same) {
                at = { area.left + left, area.top + top };
                return true;
            }
        }
    return false;
}
