#include "app/event_loops.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include "app/calculator.h"

ModalScope::ModalScope(QWidget& main, Blocking blocking)
    : main_(main), focused_(main.focusWidget()), disabled_(blocking == Blocking::ByDisabling) {
    if (disabled_) {
        main_.setEnabled(false);
    }
}

ModalScope::~ModalScope() {
    if (disabled_) {
        main_.setEnabled(true);
    }
    main_.activateWindow();
    main_.raise();
    if (focused_) {
        focused_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

namespace {

// Owned by the modal window, so that the blocked window is watched only while it is open.
class ActivationReturner : public QObject {
  public:
    ActivationReturner(QWidget& blocked, QWidget& modal) : QObject(&modal), modal_(modal) {
        blocked.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            // Queued: the window manager finishes its activation first, then this one follows.
            QMetaObject::invokeMethod(
                this, [this] { GiveBack(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void GiveBack() {
        modal_.raise();
        modal_.activateWindow();
    }

    QWidget& modal_;
};

}  // namespace

void HandActivationBack(QWidget& blocked, QWidget& modal) {
    new ActivationReturner(blocked, modal);
}

void EndLoops(const Calculator& calculator, EndRequest request) {
    if (request == EndRequest::CloseRequest && calculator.helpLoop != nullptr) {
        calculator.helpLoop->quit();
        return;
    }
    // exit(), not quit(): quit() first asks every window to close, and the main window answers
    // a close with another close request. exit() ends every running loop, the nested ones too.
    QCoreApplication::exit(0);
}
