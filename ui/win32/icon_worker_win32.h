// The icon worker thread as the main thread sees it: a walk handed over, and the results it leaves.
#pragma once
#include <cstddef>
#include <vector>

#include "ui/list_icons.h"

// One result the worker left: a window's icon, or the end of its work on a walk.
struct IconResult {
    unsigned walk;
    size_t position;   // in the walk's windows
    bool walkDone;     // no icon: the worker is done with the walk, at its end or for a newer one
    bool complete;     // after the walk's last window
    bool ours;         // the icon was read from a file: released once handed over
    IconKey key;
    IconHandle icon;
};

void StartIconWorker();                                  // with the list, so the program's memory is what it will stay
// The newest walk, whose windows come next: the worker leaves any other at once; walk 0 is none.
void MarkNewestWalk(unsigned walk, IconFinder finder);
// The newest walk's windows, for the worker to find their icons; false when there is no worker.
bool HandWalkToWorker(std::vector<WindowHandle>& windows);
bool TakeIconResult(IconResult& result);                 // the next result left, in order; false for none
