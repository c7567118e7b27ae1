#pragma once

class QObject;
struct Calculator;

// Turns SIGTERM, SIGINT and SIGHUP into an orderly end of every event loop (EndLoops, the help
// window's and the notice's included), so that the shut-down still stops the log and saves the
// ratio when the desktop session ends or someone kills the program. Watches while owner lives.
void QuitOnTerminationSignals(const Calculator& calculator, QObject* owner);

// A file-size limit (ulimit -f) would otherwise end the program in the middle of a write; with
// the signal ignored, that write fails (EFBIG) and is handled like a full disk.
void IgnoreFileSizeSignal();
