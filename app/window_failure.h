#pragma once

// Qt ends a program that can open no window with a fatal message and a core dump. While the
// application object is built, this turns that into one clear line on standard error naming the
// cause (no display, or no platform plugin that works here) and exit status 1, before anything
// has been written. Qt's own diagnostics still reach standard error when they were asked for
// (QT_DEBUG_PLUGINS, QT_LOGGING_RULES).
void ExitCleanlyIfNoWindowCanOpen();

// Gives Qt's messages back to its own handler, once the application object exists.
void StopWatchingForWindowFailure();
