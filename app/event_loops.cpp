#include "app/event_loops.h"

#include <QCoreApplication>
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

void EndLoops(const Calculator& calculator, EndRequest request) {
    if (request == EndRequest::CloseRequest && calculator.helpLoop != nullptr) {
        calculator.helpLoop->quit();
        return;
    }
    // exit(), not quit(): quit() first asks every window to close, and the main window answers
    // a close with another close request. exit() ends every running loop, the nested ones too.
    QCoreApplication::exit(0);
}
