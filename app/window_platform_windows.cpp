#include "app/window_platform.h"

// Windows has one platform plugin, and Qt chooses it by itself. DISPLAY may well be set here
// (under Wine it is the X server's), which must not make the program ask for X.
void PreferXWhereReachable() {}
