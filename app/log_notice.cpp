#include "app/log_notice.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "app/event_loops.h"

std::string LogNoticeText(const std::string& fileName) {
    return "Die Berechnungen werden in der Datei \n     " + fileName + "\ngespeichert.";
}

std::vector<FixedText> LogNoticeTexts() {
    // Every log's name has the same length; its digits are alike in width in any usual font.
    const QString text = QString::fromStdString(LogNoticeText("Liste_0000-00-00_00-00-00.csv"));
    // The notice sizes itself to its text, but wraps a line wider than half the screen, or than
    // 500 pixels on a large one; a name without spaces would then be cut.
    int width = kNoticeLineWidth;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        width = qMin(width, screen->availableGeometry().width() / 2);
    }
    std::vector<FixedText> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        lines.push_back({line, {width, QWIDGETSIZE_MAX}, FixedText::Box::Line});
    }
    return lines;
}

void ShowLogNotice(QWidget& owner, const std::string& fileName) {
    const ModalScope scope(owner, ModalScope::Blocking::ByTheDialog);
    QMessageBox notice(QMessageBox::NoIcon, QString::fromLatin1(kLogNoticeTitle),
                       QString::fromStdString(LogNoticeText(fileName)), QMessageBox::Ok, &owner);
    notice.setFont(owner.font());  // a window does not pass its font on to a dialog by itself
    HandActivationBack(owner, notice);
    notice.exec();
}
