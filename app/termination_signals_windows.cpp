#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <mutex>

#include "app/calculator.h"
#include "app/event_loops.h"
#include "app/start_up.h"
#include "app/termination_signals.h"

namespace {

// Windows ends the program's process as soon as the program has answered that the session ends,
// or as soon as its console handler returns after a close: whatever must be on the disk is saved
// before that answer, on the GUI thread, which alone may read the fields. The loops then end as
// for a termination signal on Linux, and the shut-down after them finds nothing left to save.
class SessionEndWatcher : public QObject, public QAbstractNativeEventFilter {
  public:
    SessionEndWatcher(Calculator& calculator, QObject* owner);
    ~SessionEndWatcher() override;
    SessionEndWatcher(const SessionEndWatcher&) = delete;
    SessionEndWatcher& operator=(const SessionEndWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // On the GUI thread: stops the log and saves, lets a waiting console handler go, ends the
    // loops.
    void SaveAndEnd();

  private:
    Calculator& calculator_;
};

// What the console handler's thread shares with the GUI thread: the watcher to hand the end
// to, and the event that says the save is done (manual reset: it stays set, so that every later
// console event returns at once).
std::mutex consoleMutex;
SessionEndWatcher* consoleWatcher = nullptr;
HANDLE savedEvent = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD type) {
    const bool endsTheProcess =
        type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT;
    if (!endsTheProcess && type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    {
        const std::lock_guard<std::mutex> lock(consoleMutex);
        if (consoleWatcher != nullptr) {
            SessionEndWatcher* watcher = consoleWatcher;
            QMetaObject::invokeMethod(
                watcher, [watcher] { watcher->SaveAndEnd(); }, Qt::QueuedConnection);
        }
    }
    // Ctrl+C and Ctrl+Break leave the process alone once handled: the loops end it. After the
    // other three it ends when this returns, so this waits until the ratio is saved.
    if (endsTheProcess && savedEvent != nullptr) {
        WaitForSingleObject(savedEvent, INFINITE);
    }
    return TRUE;
}

SessionEndWatcher::SessionEndWatcher(Calculator& calculator, QObject* owner)
    : QObject(owner), calculator_(calculator) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    const std::lock_guard<std::mutex> lock(consoleMutex);
    if (savedEvent == nullptr) {
        savedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    }
    ResetEvent(savedEvent);
    consoleWatcher = this;
}

SessionEndWatcher::~SessionEndWatcher() {
    const std::lock_guard<std::mutex> lock(consoleMutex);
    if (consoleWatcher == this) {
        consoleWatcher = nullptr;
        // The end handed to a watcher that is gone never comes: a waiting handler may go.
        SetEvent(savedEvent);
    }
}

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
                SaveAndEnd();
            }
            *result = 0;
            return true;
        default:
            return false;
    }
}

void SessionEndWatcher::SaveAndEnd() {
    StopLoggingAndSave(calculator_);
    {
        const std::lock_guard<std::mutex> lock(consoleMutex);
        SetEvent(savedEvent);
    }
    EndLoops(calculator_, EndRequest::TerminationSignal);
}

}  // namespace

void QuitOnTerminationSignals(Calculator& calculator, QObject* owner) {
    new SessionEndWatcher(calculator, owner);
}

void IgnoreFileSizeSignal() {}
