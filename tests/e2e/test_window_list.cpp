// The window list on a desktop of fixture windows, and the actions on the selected window.
#include "e2e.h"
