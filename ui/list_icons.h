// What the logic needs of the toolkit for the listed windows' icons: the list's images, and the search
// for a walk's icons on a worker thread. Defined once for Win32 and once by the test desktop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "winlist/window_manager.h"

// Names an icon, so that the windows that show one share one image of the list: a window's or a class's
// icon by its handle (the window manager's, the same in every process), the first icon of a program's
// file by a hash of the file's path; 0 for none, the default application icon.
using IconKey = uint32_t;

struct FoundIcon {
    IconKey key;
    IconHandle icon;   // for the list's images; 0 when none, or when the walk handed this file's icon over before
    bool ours;         // read from a file: released once it is in the images
};
// Finds one window's icon, on the toolkit's worker thread; walkBegins for the first window of a walk.
using IconFinder = FoundIcon (*)(WindowHandle window, bool walkBegins);
// Hands one found icon to the logic, on the main thread: the window at this position of the walk shows
// it. The icon is the one found (0 for none); one read from a file is released after the call.
using IconArrival = void (*)(unsigned walk, size_t position, IconKey key, IconHandle icon);

// Queues the search for the walk's icons: once the list has been painted, the worker finds them one after
// the other off the message loop and each is handed over as it comes, in order; a later call drops what is
// left of an earlier one. The main window's property "BrindelleIconsShown" holds the walk once all its
// icons have been handed over (the list paints them next), 0 until then, so that they can be waited for
// from outside.
void UiQueueIconSearch(unsigned walk, std::vector<WindowHandle>& windows, IconFinder finder, IconArrival arrived);
// What is left to find of the last walk's icons is dropped at once: a walk about to begin is not to
// share the window manager with it.
void UiCancelIconSearch();
int UiAddListImage(IconHandle icon);     // the icon copied into the list's images, at their size: its index, or -1
void UiResetListImages();                // the list's images back to image 0 alone, the default application icon
void UiListSetImage(int index, int image);
