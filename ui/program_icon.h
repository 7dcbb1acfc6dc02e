// The resource id of Brindelle's own icon, shared by the resource script and the window class.
#pragma once

// The exe's first icon group, the one Explorer shows for the file.
#define BRINDELLE_ICON 1
