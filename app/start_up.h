#pragma once

struct Calculator;

// Reads the pictures and the settings, fits the message font to the windows' texts, builds the
// main window with the ratio and connects every button, key and close request to its operation. The
// application object must exist.
void OpenCalculator(Calculator& calculator);

// Stops the log, then saves the ratio from the scale fields, once: a later call does nothing, so
// that an end of the session that must have saved before it answers (Windows) and the shut-down
// after it save only once. A settings file that was there at start but could not be read is left
// alone unless a scale field shows another text than it did at start.
void StopLoggingAndSave(Calculator& calculator);

// StopLoggingAndSave, then closes the window.
void ShutDown(Calculator& calculator);

// Starts the calculator in the current directory (an installed copy on Windows started in its
// program folder hands the start to its launcher instead), runs it until its window is closed,
// shuts it down and returns the exit status: 0, or 1 when no window can be opened.
int RunCalculator(char* programName);
