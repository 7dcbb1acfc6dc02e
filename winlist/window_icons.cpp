// Where a listed window's icon comes from, and which image of the list shows it.
#include "winlist/window_icons.h"

#include <vector>

// ---- finding, on the worker thread alone ----

// What the walk under way has learnt: each program met, as its process and its key (its file's icon is
// read once); the threads whose windows do not answer WM_GETICON in time, pushed as temporaries, as the
// walk pushes its handles, so that one growth routine serves both vectors of handles.
struct ProgramMet {
    uint32_t process;
    IconKey key;
};
static std::vector<ProgramMet> programs;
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

// FNV-1a of 64 bits over the path's UTF-16 units, the file's last-write time and its size: a file
// replaced under the same path gets another key, and so its own image. Its top bit set, a file's key is
// never an icon's handle.
static IconKey ProgramKey(const char16_t* path, int length, const FileStamp& stamp)
{
    uint64_t hash = 14695981039346656037u;
    auto add = [&](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; i++)
            hash = (hash ^ ((value >> 8 * i) & 0xFF)) * 1099511628211u;
    };
    for (int i = 0; i < length; i++)
        add(path[i], 2);
    add(stamp.lastWrite, 8);
    add(stamp.size, 8);
    return hash | FileIconKey;
}

// The program file's icon, read once a walk for each program: its other windows get its key alone. The
// stamp is read before the icon, so that a file replaced between the two reads gets the old key with the
// new icon, which the next walk's key replaces, rather than the new key with the old icon for good.
static FoundIcon FileIcon(uint32_t process)
{
    FoundIcon found = {};
    for (size_t i = 0; i < programs.size(); i++)
        if (programs[i].process == process) {
            found.key = programs[i].key;
            return found;
        }
    char16_t path[PathUnits];
    int length = WmProcessPath(process, path);
    FileStamp stamp;
    if (length && WmFileStamp(path, stamp)) {
        found.key = ProgramKey(path, length, stamp);
        found.icon = WmFileIcon(path);
        found.ours = found.icon != 0;
    }
    programs.push_back({ process, found.key });
    return found;
}

// A window's or a class's icon is copied for every window that shows it: windows that share one share
// its key, and so its image.
FoundIcon FindWindowIcon(WindowHandle window, bool walkBegins)
{
    if (walkBegins) {
        programs.clear();
        silentThreads.clear();
    }
    WindowOwner owner = WmWindowOwner(window);
    IconHandle icon = MessageIcon(window, owner.thread);
    icon = icon ? icon : WmClassIcon(window, true);
    icon = icon ? icon : WmClassIcon(window, false);
    if (!icon)
        return FileIcon(owner.process);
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
    std::vector<IconImage>& images = IconImages.images;
    size_t known = 0;
    while (known < images.size() && images[known].key != key)
        known++;
    int image = static_cast<int>(known) + 1;
    if (known < images.size()) {
        if (!FromFile(key) && images[known].walk != walk && icon && UiReplaceListImage(image, icon))
            images[known].walk = walk;
        return image;
    }
    if (!icon || UiAddListImage(icon) < 0)
        return 0;
    images.push_back({ key, walk });
    return image;
}

bool ResetIconImagesPast(size_t windows)
{
    bool reset = IconImages.images.size() > 2 * windows + 16;
    if (reset) {
        IconImages.images.clear();
        UiResetListImages();
    }
    return reset;
}
