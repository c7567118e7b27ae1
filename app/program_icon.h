#pragma once

class QIcon;
class QWidget;

// The program's icon at 16, 24, 32, 48 and 256 pixels, from pixels built into the program: no
// picture is decoded or converted. Needs the application object.
QIcon ProgramIcon();

// Gives a top-level window the program's icon. Call it before the window is first shown: Qt then
// hands the icon to the window system once, when it creates the window. Windows opened by this
// one (its notice, its context menus, its tooltips) take the icon from it.
void GiveProgramIcon(QWidget& window);
