// Where a listed window's icon comes from, and which image of the list shows it.
#include "winlist/window_icons.h"

#include <vector>

// ---- finding, on the worker thread alone ----

// What the walk under way has learnt: each program met, as its process and its key (its file's icon is
// read once); the threads whose windows do not answer WM_GETICON in time. Values are pushed as
// temporaries, as the walk pushes its handles, so that one growth routine serves every such vector.
static std::vector<uint32_t> programs;   // process, key, process, key...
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
// windows would keep the walk waiting as long.
static IconHandle MessageIcon(WindowHandle window, uint32_t thread)
{
    static const IconKind Kinds[] = { IconSmall2, IconSmall, IconBig };
    if (Find(silentThreads, thread) < silentThreads.size())
        return 0;
    for (IconKind kind : Kinds) {
        IconHandle icon = 0;
        if (!WmMessageIcon(window, kind, IconAnswerTimeoutMs, icon)) {
            silentThreads.push_back(uint32_t(thread));
            return 0;
        }
        if (icon)
            return icon;
    }
    return 0;
}

// FNV-1a over the path's UTF-16 units: two programs whose paths hash alike, or a path that hashes as an
// icon's handle, would share an icon, one chance in four billion.
static IconKey ProgramKey(const char16_t* path, int length)
{
    uint32_t hash = 2166136261u;
    for (int i = 0; i < length; i++)
        hash = (hash ^ path[i]) * 16777619u;
    return length ? hash : 0;
}

// The program file's icon, read once a walk for each program: its other windows get its key alone.
static FoundIcon FileIcon(uint32_t process)
{
    FoundIcon found = {};
    for (size_t i = 0; i < programs.size(); i += 2)
        if (programs[i] == process) {
            found.key = programs[i + 1];
            return found;
        }
    char16_t path[PathUnits];
    int length = WmProcessPath(process, path);
    found.key = ProgramKey(path, length);
    if (found.key) {
        found.icon = WmFileIcon(path);
        found.ours = found.icon != 0;
    }
    programs.push_back(uint32_t(process));
    programs.push_back(uint32_t(found.key));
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
    return { static_cast<IconKey>(icon), icon, false };
}

// ---- images, on the main thread ----

// The keys of images 1, 2...: the toolkit adds each image after the last, and image 0 is the default.
static std::vector<uint32_t> imageKeys;
static bool forgotten;   // since the last walk: its windows' images name nothing now

int ImageOfIcon(IconKey key, IconHandle icon)
{
    if (!key)
        return 0;
    size_t known = Find(imageKeys, key);
    if (known < imageKeys.size())
        return static_cast<int>(known) + 1;
    if (!icon || UiAddListImage(icon) < 0)
        return 0;
    imageKeys.push_back(uint32_t(key));
    return static_cast<int>(imageKeys.size());
}

bool ResetIconImagesPast(size_t windows)
{
    bool reset = forgotten || imageKeys.size() > 2 * windows + 16;
    forgotten = false;
    if (reset) {
        imageKeys.clear();
        UiResetListImages();
    }
    return reset;
}

void ForgetIconImages()
{
    imageKeys.clear();
    forgotten = true;
}
