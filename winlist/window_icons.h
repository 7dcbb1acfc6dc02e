// Where a listed window's icon comes from, and which image of the list shows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/list_icons.h"

// How long each WM_GETICON may wait for its answer. A window that takes longer gets the next source,
// and the other windows of its thread are not asked again during the walk.
constexpr int IconAnswerTimeoutMs = 50;

// The sources in order, up to the first that gives an icon: the window's own (WM_GETICON: ICON_SMALL2,
// ICON_SMALL, ICON_BIG), its class's (small, then big), its program file's first icon, by the path the
// walk read; else none, for the default application icon. Runs on the toolkit's worker thread, one walk
// at a time.
FoundIcon FindWindowIcon(IconWalk& walk, size_t position);
// What the list's images show, on the main thread, as the list's images are the process's own: for image
// 1 first (image 0 is the default), its key's low and high halves and the walk that last copied it (a
// handle's icon is copied again once a walk), three values an image, as the walk's handles are kept, so
// that one growth routine serves every such vector.
struct IconImagesRecord {
    std::vector<uint32_t> images;
};
extern IconImagesRecord IconImages;
// The image of the list that shows the icon so named in this walk: the icon added to the images the first
// time its key comes, and copied again in its place at its first coming in each later walk where it is an
// icon's handle, whose value may name another icon by then; 0, the default application icon, for none.
int ImageOfIcon(unsigned walk, IconKey key, IconHandle icon);
// Icons that keep changing add images at every walk: past twice as many images as windows (and a few),
// the images go back to the default alone. True when they did; every window then shows the default
// until its icon is found again.
bool ResetIconImagesPast(size_t windows);
