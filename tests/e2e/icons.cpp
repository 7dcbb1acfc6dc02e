// Icon programs for the list to show, and reading the icons back from the program and from the screen.
#include "e2e.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "probe.h"

// ---- programs with an icon of one colour ----

// One image of 24 bits a pixel: the header (its height counts the mask too), the colours bottom-up, then
// an AND mask of zeros, which makes every pixel opaque.
std::vector<BYTE> SolidIconImage(int size, COLORREF colour)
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

static void AppendBig32(std::vector<BYTE>& bytes, DWORD value)
{
    bytes.insert(bytes.end(), { BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value) });
}

static DWORD Crc32(const BYTE* at, size_t length)
{
    DWORD crc = 0xFFFFFFFF;
    for (size_t i = 0; i < length; i++) {
        crc ^= at[i];
        for (int bit = 0; bit < 8; bit++)
            crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

static void AppendChunk(std::vector<BYTE>& png, const char* type, const std::vector<BYTE>& data)
{
    AppendBig32(png, static_cast<DWORD>(data.size()));
    size_t from = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBig32(png, Crc32(png.data() + from, png.size() - from));
}

// Opaque RGBA rows, each after its filter byte (none), in one stored (uncompressed) deflate block.
std::vector<BYTE> SolidPngImage(int width, int height, COLORREF colour)
{
    std::vector<BYTE> rows;
    for (int y = 0; y < height; y++) {
        rows.push_back(0);
        for (int x = 0; x < width; x++)
            rows.insert(rows.end(), { GetRValue(colour), GetGValue(colour), GetBValue(colour), 255 });
    }
    DWORD a = 1, b = 0;
    for (BYTE byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    WORD length = static_cast<WORD>(rows.size());
    std::vector<BYTE> deflated = { 0x78, 0x01, 1, BYTE(length), BYTE(length >> 8), BYTE(~length), BYTE(~length >> 8) };
    deflated.insert(deflated.end(), rows.begin(), rows.end());
    AppendBig32(deflated, b << 16 | a);
    std::vector<BYTE> header;
    AppendBig32(header, width);
    AppendBig32(header, height);
    header.insert(header.end(), { 8, 6, 0, 0, 0 });   // 8 bits a channel, RGBA, deflate, no filter, no interlace
    std::vector<BYTE> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", deflated);
    AppendChunk(png, "IEND", {});
    return png;
}

std::vector<BYTE> IconGroupBytes(const std::vector<IconGroupEntry>& entries)
{
    WORD header[3] = { 0, 1, static_cast<WORD>(entries.size()) };
    std::vector<BYTE> group(reinterpret_cast<BYTE*>(header), reinterpret_cast<BYTE*>(header) + sizeof header);
    for (const IconGroupEntry& entry : entries)
        group.insert(group.end(), reinterpret_cast<const BYTE*>(&entry), reinterpret_cast<const BYTE*>(&entry) + sizeof entry);
    return group;
}

IconGroupEntry IconEntry(WORD id, int size, const std::vector<BYTE>& image)
{
    return { BYTE(size), BYTE(size), 0, 0, 1, 32, static_cast<DWORD>(image.size()), id };
}

testing::AssertionResult MakeIconProgram(ExeCopy& exe, const char* name, const IconFile& icon)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    exe.path = std::string(temp) + name;
    std::string host = DriverDirectory() + "\\..\\..\\window_host.exe";
    if (!CopyFileA(host.c_str(), exe.path.c_str(), FALSE))
        return testing::AssertionFailure() << "cannot copy " << host << " to " << exe.path << " (error " << GetLastError()
                                           << ")";
    HANDLE update = BeginUpdateResourceA(exe.path.c_str(), FALSE);
    bool written = update && UpdateResourceA(update, RT_GROUP_ICON, MAKEINTRESOURCEA(1), 0,
                                             const_cast<BYTE*>(icon.group.data()), static_cast<DWORD>(icon.group.size()));
    for (const auto& image : icon.images)
        written = written && UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(image.first), 0,
                                             const_cast<BYTE*>(image.second.data()), static_cast<DWORD>(image.second.size()));
    if (!update || !EndUpdateResourceA(update, !written) || !written)
        return testing::AssertionFailure() << "cannot give " << exe.path << " its icon (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

testing::AssertionResult MakeIconProgram(ExeCopy& exe, const char* name, COLORREF colour)
{
    std::vector<BYTE> image = SolidIconImage(16, colour);
    IconGroupEntry entry = IconEntry(1, 16, image);
    entry.bitCount = 24;
    return MakeIconProgram(exe, name, { IconGroupBytes({ entry }), { { 1, image } } });
}

testing::AssertionResult OpenIconHost(Program& host, const ExeCopy& exe, int windows)
{
    // Together with the process id, gives each call an event name of its own, so one host cannot
    // signal another's event.
    static int serial;
    std::string readyName = "BrindelleE2eIconHost" + std::to_string(GetCurrentProcessId()) + "_" +
                            std::to_string(++serial);
    // Created before the launch, so that the name exists by the time the host starts. It is a
    // manual-reset event: polling it does not clear it.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    LaunchOptions options;
    options.exePath = exe.path;
    options.parameters = "many " + std::to_string(windows) + " " + readyName;
    // After a failed launch the wait is skipped. A host that exits early ends the wait at once,
    // and the second IsRunning then makes that a failure.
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
    // GetPropA gives null for a property that is not set, so 0 means no finished walk is recorded.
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
    // The update region empties when painting begins, not when it ends. The unsigned subtraction
    // stays right when the tick count wraps.
    for (DWORD start = GetTickCount(); GetUpdateRect(list, nullptr, FALSE); Sleep(1))
        if (GetTickCount() - start >= timeoutMs)
            return testing::AssertionFailure() << "the list was not painted within " << timeoutMs << " ms";
    // The list's thread answers this message only once it is done with the paint it was in, so a
    // reply means the drawing is over. This wait has its own timeout, so the whole call can last
    // about twice timeoutMs.
    DWORD_PTR ignored;
    if (!SendMessageTimeoutA(list, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored))
        return testing::AssertionFailure() << "the list did not answer after its paint";
    return testing::AssertionSuccess();
}

// ---- the screen's side ----

std::vector<HWND> IconHostWindows(const Program& host) { return TopLevelWindows(host.info.dwProcessId, "BrindelleE2eHost"); }

// Wine copies what a window has drawn to the screen when its thread next waits, which may come after the
// message answered that tells the paint has ended: a row that does not show its icon yet is read again,
// while the list is the window at its place, until it does or the wait ends with what it showed last.
void ExpectRowColours(const Program& program, const std::map<HWND, COLORREF>& colours, const std::vector<HWND>& defaults)
{
    HWND list = Control(program, ListId);
    ASSERT_TRUE(MakeForeground(program.main));
    ASSERT_TRUE(WaitForListPainted(program));
    std::vector<ListItem> items = ListItems(list);
    auto check = [&](HWND window, const COLORREF* colour) {
        int index = IndexOf(items, window);
        ASSERT_GE(index, 0) << "[" << WindowText(window) << "] is not listed among " << Labels(items);
        ASSERT_FALSE(items[index].state & LVIS_SELECTED) << "item " << index << " is selected, and drawn blended";
        ShownIcon icon;
        testing::AssertionResult read = testing::AssertionSuccess(), shown = testing::AssertionFailure();
        HWND atIcon = nullptr;
        int reads = 0;
        WaitUntil([&] {
            reads++;
            read = ReadItemIcon(list, index, icon);
            if (!read)
                return true;
            atIcon = WindowFromPoint({ (icon.rect.left + icon.rect.right) / 2, (icon.rect.top + icon.rect.bottom) / 2 });
            shown = colour ? AllOfColour(icon, *colour) : IsDefaultIcon(list, icon);
            return atIcon == list && shown;
        });
        ASSERT_TRUE(read);
        EXPECT_EQ(atIcon, list) << "[" << WindowText(atIcon) << "] lies over item " << index;
        EXPECT_TRUE(shown) << "item " << index << ", [" << items[index].text << "]";
        if (shown && reads > 1)
            std::printf("[ screen   ] item %d showed its icon at read %d\n", index, reads);
    };
    for (const auto& window : colours)
        check(window.first, &window.second);
    for (HWND window : defaults)
        check(window, nullptr);
}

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
    // Ranges from 0 to 765: #102030 against #142A30 gives 4 + 10 + 0 = 14.
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

static std::string ColourText(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// The limit itself still passes: 8 off in each channel is 24 and matches, 25 does not.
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
    // A shared icon belongs to the system, so it is not destroyed with the other objects below.
    HICON shared = static_cast<HICON>(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, width, height, LR_SHARED));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ before = SelectObject(memory, bitmap);
    RECT all = { 0, 0, width, height };
    HBRUSH brush = CreateSolidBrush(background);
    // The background must be filled in first, because the icon's transparent pixels leave what is
    // under them.
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, shared, width, height, 0, nullptr, DI_NORMAL);
    int differ = 0, first = -1;
    // Pixels are taken row by row from the top: at width 16, index 17 is x 1, y 1. `differ` is
    // counted only on a mismatch, so `first` keeps the earliest one.
    for (int i = 0; i < width * height; i++)
        if (Distance(GetPixel(memory, i % width, i / width), icon.pixels[i]) > ColourTolerance && differ++ == 0)
            first = i;
    // Read now, while the bitmap is still selected, for the message after the cleanup.
    COLORREF expected = first >= 0 ? GetPixel(memory, first % width, first / width) : 0;
    // The bitmap has to be out of the device context before it can be deleted.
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

bool FindShownImage(const RECT& area, const std::string& image, const std::string& overBlack, int size, POINT& at)
{
    int width = area.right - area.left, height = area.bottom - area.top;
    if (image.empty() || width < size || height < size)
        return false;
    std::vector<uint32_t> drawn(size * size), other(size * size);
    std::memcpy(drawn.data(), image.data(), std::min(image.size(), drawn.size() * 4));
    std::memcpy(other.data(), overBlack.data(), std::min(overBlack.size(), other.size() * 4));
    std::vector<uint32_t> screen = ScreenPixels(area);
    for (int top = 0; top + size <= height; top++)
        for (int left = 0; left + size <= width; left++) {
            bool same = true;
            for (int y = 0; y < size && same; y++)
                for (int x = 0; x < size && same; x++) {
                    uint32_t pixel = drawn[y * size + x];
                    same = pixel != other[y * size + x] || pixel == screen[(top + y) * width + left + x];
                }
            if (same) {
                at = { area.left + left, area.top + top };
                return true;
            }
        }
    return false;
}
