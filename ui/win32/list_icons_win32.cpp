// The list's icons on the main thread: its image list, the search for a walk's icons queued until the
// list has painted, and the timer that hands the worker's results to the logic a few at a time.
#include "ui/win32/toolkit_win32.h"

#include <commctrl.h>

#include "ui/win32/icon_worker_win32.h"

static HIMAGELIST listImages;                 // the list's small images; LVS_SHAREIMAGELISTS: ours to destroy
static const char IconsShownProperty[] = "BrindelleIconsShown";
static const UINT_PTR IconTimer = 1;

// The main thread's own; what it shares with the worker is the worker's, under its lock.
static struct {
    unsigned newestWalk;                   // the walk whose icons are wanted; 0 for none
    IconArrival arrived;
    bool waitsForPaint;                    // the newest walk is handed over once the list has been painted,
    bool painted;                          // at the timer's first turn after that
    std::vector<WindowHandle> windows;     // its windows meanwhile
} search;

// Image 0: the system's shared icon, never released. The worker starts with the list.
void SetUpListImages(HWND list)
{
    int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);   // grow with the DPI
    listImages = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 16, 16);
    HANDLE icon = LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, width, height, LR_SHARED);
    ImageList_ReplaceIcon(listImages, -1, static_cast<HICON>(icon));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(listImages));
    StartIconWorker();
}

void ReleaseListIcons()
{
    ImageList_Destroy(listImages);
    listImages = nullptr;
}

// The image list draws the icon into its own bitmaps at their size, a big one scaled: the icon itself, a
// window's or a class's, stays its program's.
int UiAddListImage(IconHandle icon) { return ImageList_ReplaceIcon(listImages, -1, reinterpret_cast<HICON>(icon)); }
void UiResetListImages() { ImageList_SetImageCount(listImages, 1); }

void UiListSetImage(int index, int image)
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    item.iImage = image;
    SendMessageW(List(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void UiQueueIconSearch(unsigned walk, std::vector<WindowHandle>& windows, IconFinder finder, IconArrival arrived)
{
    MarkNewestWalk(walk, finder);
    search.newestWalk = walk;
    search.arrived = arrived;
    search.windows.swap(windows);
    search.waitsForPaint = true;
    search.painted = false;
    KillTimer(mainWindow, IconTimer);
    SetPropA(mainWindow, IconsShownProperty, nullptr);
}

// Walk 0 is none: the worker leaves the one it works on.
void UiCancelIconSearch()
{
    MarkNewestWalk(0, nullptr);
    search.newestWalk = 0;
}

// Nothing more of the walk is handed over; what the worker has left meanwhile is released at the next
// walk's first turn.
void DropIcons()
{
    UiCancelIconSearch();
    search.waitsForPaint = search.painted = false;
    KillTimer(mainWindow, IconTimer);
}

static void StartSearch()
{
    search.painted = false;
    if (!HandWalkToWorker(search.windows))
        KillTimer(mainWindow, IconTimer);   // no worker, no icons: every window keeps the default
}

// A paint comes after every message posted meanwhile, so the walk's icons are asked for once the list
// has painted its items: at the timer's first turn, so that the paint itself stays as short as it was.
LRESULT OnListCustomDraw(const NMHDR& header)
{
    const NMCUSTOMDRAW& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
    if (draw.dwDrawStage == CDDS_PREPAINT && search.waitsForPaint)
        return CDRF_NOTIFYPOSTPAINT;
    if (draw.dwDrawStage == CDDS_POSTPAINT && search.waitsForPaint) {
        search.waitsForPaint = false;
        search.painted = true;
        SetTimer(mainWindow, IconTimer, USER_TIMER_MINIMUM, nullptr);
    }
    return CDRF_DODEFAULT;
}

// The timer runs from the newest walk's paint until the worker is done with it: older walks' results that
// are left then are dropped on the way.
static void DeliverResult(const IconResult& result)
{
    bool newest = result.walk == search.newestWalk;
    if (!result.walkDone)
        search.arrived(result.walk, result.position, result.key, result.icon);
    else if (newest)
        KillTimer(mainWindow, IconTimer);
    if (result.complete && newest)
        SetPropA(mainWindow, IconsShownProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(result.walk)));
    if (result.ours)
        DestroyIcon(reinterpret_cast<HICON>(result.icon));
}

// Each turn hands over what has arrived, and ends early once input waits: the timer's message comes after
// input and painting, so that the icons hold neither up for long.
LRESULT OnIconTimer()
{
    if (search.painted)
        StartSearch();
    IconResult result;
    for (int handed = 1; TakeIconResult(result); handed++) {
        DeliverResult(result);
        if (handed % 16 == 0 && HIWORD(GetQueueStatus(QS_INPUT)))
            break;
    }
    return 0;
}
