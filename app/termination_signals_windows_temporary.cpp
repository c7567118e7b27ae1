// TEMPORARY until the session-end handling for Windows is merged: Windows has none of these
// signals, so nothing is watched yet.
#include "app/termination_signals.h"

void QuitOnTerminationSignals(const Calculator&, QObject*) {}

void IgnoreFileSizeSignal() {}
