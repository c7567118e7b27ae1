#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>

#include "app/calculator.h"
#include "app/event_loops.h"
#include "app/start_up.h"
#include "app/termination_signals.h"

namespace {

// Windows ends the program's process as soon as the program has answered that the session ends:
// whatever must be on the disk is saved before that answer. The loops then end as for a
// termination signal on Linux, and the shut-down after them finds nothing left to save.
//
// A windowed program has no console, so it installs no console handler: Windows would never call
// it. A console's events (Ctrl+C, its close box) go only to the programs attached to it, and its
// log-off and shut-down events not even to those once they have windows; the end of the session
// reaches a program with windows here.
class SessionEndWatcher : public QObject, public QAbstractNativeEventFilter {
  public:
    SessionEndWatcher(Calculator& calculator, QObject* owner)
        : QObject(owner), calculator_(calculator) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    Calculator& calculator_;
};

bool SessionEndWatcher::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr* result) {
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const MSG* msg = static_cast<const MSG*>(message);
    switch (msg->message) {
        case WM_QUERYENDSESSION:
            // Nothing to ask the person: the session may end. Qt's own answer would close the
            // windows already, before it is known that the session ends (another program may
            // still refuse, and the person goes on working here).
            *result = TRUE;
            return true;
        case WM_ENDSESSION:
            // wParam FALSE: another program refused, and the session goes on.
            if (msg->wParam != FALSE) {
                StopLoggingAndSave(calculator_);
                EndLoops(calculator_, EndRequest::TerminationSignal);
            }
            *result = 0;
            return true;
        default:
            return false;
    }
}

}  // namespace

void QuitOnTerminationSignals(Calculator& calculator, QObject* owner) {
    new SessionEndWatcher(calculator, owner);
}

void IgnoreFileSizeSignal() {}
