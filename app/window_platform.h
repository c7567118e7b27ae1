#pragma once

// Chooses Qt's platform before the application object exists. Wayland does not let a program
// place its windows, and Qt draws its own title bar there; on an X server (Xwayland in a Wayland
// session) the windows open at their positions with the window manager's close-box-only frame.
// So where an X display is named, X comes first and Wayland only if X cannot be reached. A
// platform the user has chosen through QT_QPA_PLATFORM is left as it is.
void PreferXWhereReachable();
