// Where a listed window's icon comes from, and which image of the list shows it.
#include "winlist/window_icons.h"

#include <vector>

// ---- finding, on the worker thread alone ----

// What the walk under way has learnt, besides its programs' keys: the threads whose windows do not answer
// WM_GETICON in time, pushed as temporaries, as the walk pushes its handles, so that one growth routine
// serves both vectors of handles.
static std::vector<uint32_t> silentThreads;

// The position of the value, or the size when it is not there.
static size_t Find(const std::vector<uint32_t>& values, uint32_t value)
{
    size_t at = 0;
    while (at < values.size() && values[at] != value)
        at++;
    return at;
}

// The window's own icon: SMALL2 first, which Windows makes from the big one where the program set no
// small one. A window that does not answer in time is taken as hung, and so is its thread: its other
// windows would keep the walk waiting as long. One whose thread the system already takes as hung is not
// waited for at all.
static IconHandle MessageIcon(WindowHandle window, uint32_t thread)
{
    static const IconKind Kinds[] = { IconSmall2, IconSmall, IconBig };
    if (Find(silentThreads, thread) < silentThreads.size())
        return 0;
    for (IconKind kind : Kinds) {
        IconHandle icon = 0;
        if (!WmMessageIcon(window, kind, SendAbortIfHung, IconAnswerTimeoutMs, icon)) {
            silentThreads.push_back(uint32_t(thread));
            return 0;
        }
        if (icon)
            return icon;
    }
    return 0;
}

// FNV-1a of 64 bits over the bytes of the path's UTF-16 units, of the file's last-write time and of its
// size: a file replaced under the same path gets another key, and so its own image. Its top bit set, a
// file's key is never an icon's handle.
static uint64_t Fnv(uint64_t hash, const void* data, size_t size)
{
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211u;
    return hash;
}

static IconKey ProgramKey(const std::u16string& path, const FileStamp& stamp)
{
    uint64_t hash = Fnv(14695981039346656037u, path.data(), path.size() * sizeof(char16_t));
    return Fnv(hash, &stamp, sizeof stamp) | FileIconKey;
}

// The program file's icon, read once a walk for each program: its other windows get its key alone. The
// stamp is read before the icon, so that a file replaced between the two reads gets the old key with the
// new icon, which the next walk's key replaces, rather than the new key with the old icon for good.
static FoundIcon FileIcon(IconProgram& program)
{
    FoundIcon found = {};
    if (program.key != IconNotReadYet) {
        found.key = program.key;
        return found;
    }
    FileStamp stamp;
    if (WmFileStamp(program.file.c_str(), stamp)) {
        found.key = ProgramKey(program.file, stamp);
        found.icon = WmFileIcon(program.file.c_str());
        found.ours = found.icon != 0;
    }
    program.key = found.key;
    return found;
}

// A window's or a class's icon is copied for every window that shows it: windows that share one share
// its key, and so its image.
FoundIcon FindWindowIcon(IconWalk& walk, size_t position)
{
    if (position == 0)
        silentThreads.clear();
    const IconWindow& window = walk.windows[position];
    IconHandle icon = MessageIcon(window.window, window.thread);
    icon = icon ? icon : WmClassIcon(window.window, true);
    icon = icon ? icon : WmClassIcon(window.window, false);
    if (!icon)
        return window.program < 0 ? FoundIcon{} : FileIcon(walk.programs[window.program]);
    return { IconKey(icon), icon, false };
}

// ---- images, on the main thread ----

IconImagesRecord IconImages;

static bool FromFile(IconKey key) { return (key & FileIconKey) != 0; }

// A handle's value may name another icon by the next walk, once its program has destroyed the one it
// named: its image is copied again, once a walk, in its place. A file's key names its content.
int ImageOfIcon(unsigned walk, IconKey key, IconHandle icon)
{
    if (!key)
        return 0;
    std::vector<uint32_t>& images = IconImages.images;
    uint32_t low = uint32_t(key), high = uint32_t(key >> 32);
    size_t known = 0;
    while (known < images.size() && (images[known] != low || images[known + 1] != high))
        known += 3;
    int image = static_cast<int>(known / 3) + 1;
    if (known < images.size()) {
        if (!FromFile(key) && images[known + 2] != walk && icon && UiReplaceListImage(image, icon))
            images[known + 2] = walk;
        return image;
    }
    if (!icon || UiAddListImage(icon) < 0)
        return 0;
    images.push_back(uint32_t(low));
    images.push_back(uint32_t(high));
    images.push_back(uint32_t(walk));
    return image;
}

bool ResetIconImagesPast(size_t windows)
{
    bool reset = IconImages.images.size() / 3 > 2 * windows + 16;
    if (reset) {
        IconImages.images.clear();
        UiResetListImages();
    }
    return reset;
}
