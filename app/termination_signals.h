#pragma once

class QObject;
struct Calculator;

// Turns the system's requests to end into an orderly end of every event loop (EndLoops, the help
// window's and the notice's included), so that the shut-down still stops the log and saves the
// ratio when the desktop session ends or someone ends the program. Watches while owner lives.
// Linux: SIGTERM, SIGINT and SIGHUP. Windows: the end of the session (WM_QUERYENDSESSION,
// WM_ENDSESSION); since Windows ends the process as soon as it has been answered, the log is
// stopped and the ratio saved before the answer.
void QuitOnTerminationSignals(Calculator& calculator, QObject* owner);

// A file-size limit (ulimit -f) would otherwise end the program in the middle of a write; with
// the signal ignored, that write fails (EFBIG) and is handled like a full disk. Windows has no
// such signal.
void IgnoreFileSizeSignal();
