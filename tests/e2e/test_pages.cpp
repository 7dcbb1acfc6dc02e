// The text page: the window information page, the help page, and the keys on them.
#include "e2e.h"
