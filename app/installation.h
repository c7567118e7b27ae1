#pragma once

class QWidget;

// Where a start from the shell runs. Installed on Windows, the program lies beside its launcher,
// vantrelo-start.exe, which starts it in the user's own folder %USERPROFILE%\Vantrelo. A pinned
// taskbar icon, a jump list or a double click in the program folder would start vantrelo.exe
// itself in the program folder instead, where the ratio and the logs cannot be written (under
// C:\Program Files) or would land among the installed files. Everywhere else (the zip's folder,
// a build folder, Linux) the program works in its current directory and nothing here acts.
enum class StartPlace { Here, HandedToLauncher };

// Called first, before the toolkit starts. In an installed copy started with the program folder
// as its current directory, hands the start to the launcher: HandedToLauncher, and the process
// ends at once with 0. Otherwise, in an installed copy, tells the shell which application this
// is and holds the mark by which the setup and the uninstaller see that it runs.
StartPlace SettleStartPlace();

// In an installed copy: the shell starts this window's application again through the launcher
// (a pinned icon, a jump list). Call before the window is first shown; it takes care of itself
// from then on.
void TieWindowToLauncher(QWidget& window);
