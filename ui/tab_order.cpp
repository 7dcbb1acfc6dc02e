// Focus movement by Tab and Shift+Tab: enabled, visible tab stops in creation order, wrapping at both ends.
#include "ui/controls.h"

int NextTabControl(int from, bool backwards)
{
    const int count = CancelButton;
    int step = backwards ? count - 1 : 1;
    int control = from >= ListControl && from <= count ? from : (backwards ? ListControl : count);
    for (int i = 0; i < count; i++) {
        control = (control - 1 + step) % count + 1;
        if (UiControlTakesTab(control))
            return control;
    }
    return 0;
}
