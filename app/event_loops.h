#pragma once

#include <QPointer>
#include <QWidget>

struct Calculator;

// The program runs up to three event loops, nested: the application's, the help window's inside
// it, and the notice's inside either. A modal window opens and closes through a ModalScope, and
// every loop ends through EndLoops.

// The stretch of time a modal window is open over the main window. On its start it remembers the
// main window's focused widget; on its end it enables the main window again if it was disabled,
// activates and raises it, and gives the focus back, since Qt leaves activating the owner to the
// window system (some never do) and disabling a window clears its focus.
class ModalScope {
  public:
    // How the main window is kept from input meanwhile.
    enum class Blocking {
        ByTheDialog,  // the dialog's own modality does it (the notice's exec())
        ByDisabling,  // the main window is disabled: Qt's modality would swallow the close
                      // requests that must end the help window
    };

    ModalScope(QWidget& main, Blocking blocking);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    QWidget& main_;
    QPointer<QWidget> focused_;
    bool disabled_;
};

// While `modal` exists, each activation of `blocked` is handed back to `modal`, which is raised
// too, after the window manager has done its part. A window manager that does not know that
// `blocked` waits for `modal` (kwin_x11 even with the notice's owner set) activates and raises
// it on a click. Nothing is left behind once `modal` is destroyed.
void HandActivationBack(QWidget& blocked, QWidget& modal);

// Why the loops are asked to end.
enum class EndRequest {
    CloseRequest,       // the main window's close box, or the window manager's close
    TerminationSignal,  // SIGTERM, SIGINT or SIGHUP
};

// Ends the loops that the request ends. A close request while the help window is open ends only
// the help window's loop, and the main window stays. Otherwise, and for a termination signal
// always, every loop ends (the notice's, the help window's and the application's), each returns
// in turn, and the program shuts down after them. Called from within a running loop only: an
// exit() with no loop running would make the next loop end as soon as it starts.
void EndLoops(const Calculator& calculator, EndRequest request);
