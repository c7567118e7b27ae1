#include "app/help_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>

#include "app/accessibility.h"
#include "app/calculator.h"
#include "app/event_loops.h"
#include "app/fixed_window.h"
#include "app/program_icon.h"

namespace {

constexpr int kInnerWidth = 305;
constexpr int kInnerHeight = 425;
constexpr QPoint kScreenPosition{320, 320};

enum class Row { Heading, Bordered, Key };

struct HelpRow {
    Row kind;
    const char* text;         // the heading, or the caption beside the picture
    Picture picture;          // unused for a heading
    const char* pictureName;  // what a screen reader calls the picture: what it shows
    int captionHeight = 20;
};

// clang-format off
const HelpRow kHelpRows[] = {
    {Row::Heading,  "Allgemeine Funktionen",              Picture::Help,       ""},
    {Row::Bordered, "Hilfe-Fenster anzeigen",             Picture::Help,       "Fragezeichen"},
    {Row::Bordered, "Speichern der Berechnungen starten", Picture::List,       "Liste"},
    {Row::Bordered, "Speichern der Berechnungen beenden", Picture::ListActive, "Liste mit rotem Punkt"},
    {Row::Heading,  "Funktionen (alle Zahlen-Felder)",    Picture::Help,       ""},
    {Row::Key,      "Zahl kopieren",                      Picture::CtrlC,      "Strg+C"},
    {Row::Key,      "Zahl einfügen",                      Picture::CtrlV,      "Strg+V"},
    {Row::Key,      "Zahl löschen",                       Picture::Escape,     "Esc"},
    {Row::Heading,  "Funktionen (nur Maß-Felder)",        Picture::Help,       ""},
    {Row::Bordered, "Zahl kopieren",                      Picture::Copy,       "Zwei Blätter"},
    {Row::Bordered, "Zahl einfügen",                      Picture::Paste,      "Klemmbrett"},
    {Row::Bordered, "Zahl löschen",                       Picture::Delete,     "Rotes Kreuz"},
    {Row::Bordered, "Modell-Maß berechnen",               Picture::ArrowRight, "Pfeil rechts"},
    {Row::Bordered, "Original-Maß berechnen",             Picture::ArrowLeft,  "Pfeil links"},
    {Row::Key,      "Das jeweils andere Maß berechnen",   Picture::Return,     "Eingabetaste", 40},
};
// clang-format on

constexpr int kRowStep = 25;
constexpr int kHeadingGap = 40;
constexpr int kFirstRowY = 10;
constexpr int kViewX = 20;
constexpr int kBorderedCaptionX = 52;
constexpr int kKeyCaptionX = 100;
constexpr int kFrameWidth = 2;

int CaptionX(Row kind) {
    return kind == Row::Bordered ? kBorderedCaptionX : kKeyCaptionX;
}

// A heading spans the window less a margin of 10 on either side; a caption runs from beside its
// picture to 20 before the right edge.
QSize TextSize(const HelpRow& row, int innerWidth) {
    if (row.kind == Row::Heading) {
        return {innerWidth - 20, 20};
    }
    return {innerWidth - (CaptionX(row.kind) + 20), row.captionHeight};
}

QLabel* AddText(QWidget* window, const QString& text, QRect box) {
    auto* label = new QLabel(text, window);
    label->setAccessibleName(text);
    label->setGeometry(box);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->show();
    return label;
}

// A view shows its picture at its own size; it keeps the laid-out size only while it has none.
QLabel* AddView(QWidget* window, const QPixmap& picture, QRect laidOut, bool bordered,
                const QString& name) {
    auto* view = new QLabel(window);
    view->setAccessibleName(name);
    view->setGeometry(laidOut);
    view->setAlignment(Qt::AlignCenter);
    const int frame = bordered ? kFrameWidth : 0;
    if (bordered) {
        view->setFrameStyle(QFrame::Panel | QFrame::Raised);
        view->setLineWidth(kFrameWidth);
    }
    if (!picture.isNull()) {
        // The view has no face of its own: the picture lies on the window's background, and a
        // mark on the picture's background is drawn in the window's text colour.
        const QPalette& palette = window->palette();
        view->setPixmap(ShownPictureOn(picture, palette.color(QPalette::Window),
                                       palette.color(QPalette::WindowText),
                                       window->devicePixelRatio()));
        view->resize(picture.width() + 2 * frame, picture.height() + 2 * frame);
    }
    view->show();
    return view;
}

}  // namespace

HelpWindow::HelpWindow(const Pictures& pictures, const QFont& font)
    : QWidget(nullptr, kFixedWindowFlags), pictures_(pictures) {
    setWindowTitle(QString::fromLatin1(kHelpWindowTitle));
    // It blocks the main window, as a dialog does; and a screen reader speaks a dialog's
    // description with its title when it opens (the first heading, set with the rows).
    ExposeWithRole(this, QAccessible::Dialog);
    setFixedSize(kInnerWidth, kInnerHeight);
    PlaceInsideScreen(*this, kScreenPosition);
    setFont(font);
}

void HelpWindow::BuildContents(int innerWidth) {
    int y = kFirstRowY;
    bool firstHeading = true;
    for (const HelpRow& row : kHelpRows) {
        const QString text = QString::fromUtf8(row.text);
        if (row.kind == Row::Heading) {
            y += firstHeading ? 0 : kHeadingGap - kRowStep;
            if (firstHeading) {
                setAccessibleDescription(text);
            }
            firstHeading = false;
            ExposeWithRole(AddText(this, text, {{10, y}, TextSize(row, innerWidth)}),
                           QAccessible::Heading);
        } else {
            const bool bordered = row.kind == Row::Bordered;
            const int captionX = CaptionX(row.kind);
            QLabel* view =
                AddView(this, pictures_[row.picture], {kViewX, y, bordered ? 20 : 70, 20}, bordered,
                        QString::fromUtf8(row.pictureName));
            // The caption labels its picture, so that a reader says the two as one row.
            AddText(this, text, {{captionX, y + 3}, TextSize(row, innerWidth)})->setBuddy(view);
        }
        y += kRowStep;
    }
}

std::vector<FixedText> HelpWindowTexts() {
    std::vector<FixedText> texts;
    for (const HelpRow& row : kHelpRows) {
        texts.push_back(
            {QString::fromUtf8(row.text), TextSize(row, kInnerWidth), FixedText::Box::Wrapping});
    }
    return texts;
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    // The window is closed by ShowHelpWindow once its loop has ended, not by Qt.
    event->ignore();
    emit closeRequested();
}

void ShowHelpWindow(Calculator& calculator) {
    MainWindow& main = *calculator.window;
    const ModalScope scope(main, ModalScope::Blocking::ByDisabling);
    // Destroyed before the scope ends: destroying the window drops its events still waiting.
    HelpWindow help(calculator.pictures, calculator.messageFont);
    GiveProgramIcon(help);
    help.show();
    help.activateWindow();
    help.BuildContents(help.width());
    // The window manager does not know that the disabled main window waits for the help window
    // (it has no owner, so no transient relation tells it).
    HandActivationBack(main, help);
    QEventLoop loop;
    QObject::connect(&help, &HelpWindow::closeRequested, &loop, &QEventLoop::quit);
    calculator.helpLoop = &loop;
    loop.exec();
    calculator.helpLoop = nullptr;
}
