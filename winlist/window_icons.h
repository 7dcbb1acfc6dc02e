// Where a listed window's icon comes from, and which image of the list shows it.
#pragma once
#include <cstddef>

#include "ui/list_icons.h"

// How long each WM_GETICON may wait for its answer. A window that takes longer gets the next source,
// and the other windows of its thread are not asked again during the walk.
constexpr int IconAnswerTimeoutMs = 50;

// The sources in order, up to the first that gives an icon: the window's own (WM_GETICON: ICON_SMALL2,
// ICON_SMALL, ICON_BIG), its class's (small, then big), its program file's first icon; else none, for
// the default application icon. Runs on the toolkit's worker thread, one walk at a time.
FoundIcon FindWindowIcon(WindowHandle window, bool walkBegins);
// The image of the list that shows the icon so named: the icon added to the images the first time its
// key comes, and 0, the default application icon, for none. On the main thread.
int ImageOfIcon(IconKey key, IconHandle icon);
// Icons that keep changing add images at every walk: past twice as many images as windows (and a few),
// the images go back to the default alone. True when they did; every window then shows the default
// until its icon is found again.
bool ResetIconImagesPast(size_t windows);
// Every image forgotten, as before the first walk (the test desktop starts so).
void ForgetIconImages();
