#include "app/log_notice.h"

#include <QMessageBox>

#include "app/event_loops.h"

std::string LogNoticeText(const std::string& fileName) {
    return "Die Berechnungen werden in der Datei \n     " + fileName + "\ngespeichert.";
}

void ShowLogNotice(QWidget& owner, const std::string& fileName) {
    const ModalScope scope(owner, ModalScope::Blocking::ByTheDialog);
    QMessageBox notice(QMessageBox::NoIcon, QString::fromLatin1(kLogNoticeTitle),
                       QString::fromStdString(LogNoticeText(fileName)), QMessageBox::Ok, &owner);
    notice.setFont(owner.font());  // a window does not pass its font on to a dialog by itself
    notice.exec();
}
