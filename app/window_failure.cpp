#include "app/window_failure.h"

#include <unistd.h>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace {

// Set when a platform plugin loaded but found no server to talk to: the X plugin says "could not
// connect to display", the Wayland plugin "Failed to create wl_display". A fatal end without it
// means that no platform plugin could be found or loaded here.
bool sawNoDisplay = false;
bool forwardDiagnostics = false;

bool NamesMissingDisplay(const QString& message) {
    return message.contains(QLatin1String("connect to display")) ||
           message.contains(QLatin1String("wl_display"));
}

void FailClearly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    sawNoDisplay = sawNoDisplay || NamesMissingDisplay(message);
    // Unasked, the messages before the fatal one only repeat its cause and are dropped with it;
    // asked for, they are what the person wants to read, the fatal one included.
    if (forwardDiagnostics) {
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')),
                   stderr);
    }
    if (type == QtFatalMsg) {
        std::fputs(sawNoDisplay ? "vantrelo: cannot open a window: no display available\n"
                                : "vantrelo: cannot open a window: no usable Qt platform plugin\n",
                   stderr);
        _exit(1);
    }
}

}  // namespace

void ExitCleanlyIfNoWindowCanOpen() {
    forwardDiagnostics = qEnvironmentVariableIntValue("QT_DEBUG_PLUGINS") != 0 ||
                         qEnvironmentVariableIsSet("QT_LOGGING_RULES");
    qInstallMessageHandler(FailClearly);
}

void StopWatchingForWindowFailure() {
    qInstallMessageHandler(nullptr);
}
