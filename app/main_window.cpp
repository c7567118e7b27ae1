#include "app/main_window.h"

#include <QCloseEvent>

#include "app/accessibility.h"
#include "app/announcement.h"
#include "app/fixed_window.h"
#include "conversion/numbers/number_form.h"

namespace {

constexpr int kInnerWidth = 205;
constexpr int kInnerHeight = 120;
constexpr QPoint kScreenPosition{300, 300};

constexpr QRect kOriginalScaleBox{45, 10, 50, 20};
constexpr QRect kRatioSeparatorBox{95, 10, 20, 20};
constexpr QRect kModelScaleBox{115, 10, 50, 20};
constexpr QRect kOriginalLabelBox{10, 40, 75, 20};
constexpr QRect kOriginalSizeBox{10, 60, 75, 20};
constexpr QRect kModelLabelBox{120, 40, 75, 20};
constexpr QRect kModelSizeBox{120, 60, 75, 20};

// The widest numbers the fields show in use, which the font must fit: ratios up to 1000,0 and
// sizes up to 12500,00.
constexpr const char* kWidestScaleText = "1000,0";
constexpr const char* kWidestSizeText = "12500,00";
constexpr const char* kRatioSeparatorText = " : ";
constexpr const char* kOriginalLabelText = "Original";
constexpr const char* kModelLabelText = "Modell";

void Name(QWidget* widget, const char* objectName, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessibleName);
}

PictureButton* AddButton(QWidget* window, const char* name, QRect geometry, const QPixmap& picture,
                         const QString& tooltip) {
    auto* button = new PictureButton(window);
    Name(button, name, tooltip);
    button->setGeometry(geometry);
    button->setPicture(picture);
    button->setToolTip(tooltip);
    // A click moves the focus to the button, as Tab does; the shortcuts then do nothing.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* AddField(QWidget* window, const char* name, QRect geometry, Qt::Alignment alignment,
                    const QString& text, const QString& tooltip) {
    auto* field = new QLineEdit(window);
    Name(field, name, tooltip);
    field->setGeometry(geometry);
    field->setAlignment(alignment | Qt::AlignVCenter);
    field->setText(text);
    field->setToolTip(tooltip);
    return field;
}

QLabel* AddLabel(QWidget* window, const char* name, QRect geometry, const QString& text) {
    auto* label = new QLabel(text, window);
    Name(label, name, text);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

struct SpokenName {
    PictureButton* MainWindow::*button;
    const char* name;
};

// What a screen reader calls the buttons under the two size fields. Their tooltips are shared
// by both sides and would not tell Original from Modell; the tooltip stays the description.
// clang-format off
const SpokenName kSpokenNames[] = {
    {&MainWindow::copyOriginalButton,  "Original-Maß kopieren"},
    {&MainWindow::pasteOriginalButton, "Original-Maß einfügen"},
    {&MainWindow::clearOriginalButton, "Original-Maß löschen"},
    {&MainWindow::copyModelButton,     "Modell-Maß kopieren"},
    {&MainWindow::pasteModelButton,    "Modell-Maß einfügen"},
    {&MainWindow::clearModelButton,    "Modell-Maß löschen"},
};
// clang-format on

QString ScaleText(float value) {
    return QString::fromStdString(FormatFieldValue(value, kScaleDecimals));
}

}  // namespace

MainWindow::MainWindow(const Pictures& pictures, const ScaleState& state, const QFont& font)
    : QWidget(nullptr, kFixedWindowFlags), pictures_(pictures) {
    setWindowTitle(QString::fromLatin1(kMainWindowTitle));
    setFixedSize(kInnerWidth, kInnerHeight);
    PlaceInsideScreen(*this, kScreenPosition);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFont(font);

    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    logToggleButton = AddButton(this, "logToggleButton", {0, 0, 25, 25}, pictures[Picture::List],
                                "Speichern in Datei beginnen");
    logToggleButton->setCheckable(true);
    // Its name already says what a press does ("beginnen", "beenden"); a check box or toggle
    // state beside it would say it twice. A press through assistive technology clicks it.
    ExposeWithRole(logToggleButton, QAccessible::Button);
    helpButton = AddButton(this, "helpButton", {180, 0, 25, 25}, pictures[Picture::Help], "Hilfe");
    originalScaleField = AddField(this, "originalScaleField", kOriginalScaleBox, left,
                                  ScaleText(state.originalScale), "Original-Maßstab");
    ratioSeparator =
        AddField(this, "ratioSeparator", kRatioSeparatorBox, centre, kRatioSeparatorText, "");
    ratioSeparator->setReadOnly(true);
    ratioSeparator->setAccessibleName("Verhältnis");
    modelScaleField = AddField(this, "modelScaleField", kModelScaleBox, left,
                               ScaleText(state.modelScale), "Modell-Maßstab");
    originalLabel = AddLabel(this, "originalLabel", kOriginalLabelBox, kOriginalLabelText);
    originalSizeField =
        AddField(this, "originalSizeField", kOriginalSizeBox, centre, "", "Original-Maß");
    copyOriginalButton = AddButton(this, "copyOriginalButton", {10, 80, 25, 25},
                                   pictures[Picture::Copy], "Kopieren");
    pasteOriginalButton = AddButton(this, "pasteOriginalButton", {35, 80, 25, 25},
                                    pictures[Picture::Paste], "Einfügen");
    clearOriginalButton = AddButton(this, "clearOriginalButton", {60, 80, 25, 25},
                                    pictures[Picture::Delete], "Löschen");
    toOriginalButton = AddButton(this, "toOriginalButton", {90, 45, 25, 25},
                                 pictures[Picture::ArrowLeft], "Original-Maß berechnen");
    toModelButton = AddButton(this, "toModelButton", {90, 70, 25, 25},
                              pictures[Picture::ArrowRight], "Modell-Maß berechnen");
    modelLabel = AddLabel(this, "modelLabel", kModelLabelBox, kModelLabelText);
    modelSizeField = AddField(this, "modelSizeField", kModelSizeBox, centre, "", "Modell-Maß");
    copyModelButton =
        AddButton(this, "copyModelButton", {120, 80, 25, 25}, pictures[Picture::Copy], "Kopieren");
    pasteModelButton = AddButton(this, "pasteModelButton", {145, 80, 25, 25},
                                 pictures[Picture::Paste], "Einfügen");
    clearModelButton = AddButton(this, "clearModelButton", {170, 80, 25, 25},
                                 pictures[Picture::Delete], "Löschen");

    for (const SpokenName& spoken : kSpokenNames) {
        (this->*spoken.button)->setAccessibleName(QString::fromUtf8(spoken.name));
    }

    // Qt would focus the first widget of the tab chain on activation; holding the focus in the
    // window itself means no widget has it at start, so the shortcuts wait for a field.
    setFocus(Qt::OtherFocusReason);
}

std::vector<FixedText> MainWindowTexts() {
    using Box = FixedText::Box;
    // The model side's boxes are the original side's.
    return {
        {QString::fromLatin1(kOriginalLabelText), kOriginalLabelBox.size(), Box::Line},
        {QString::fromLatin1(kModelLabelText), kModelLabelBox.size(), Box::Line},
        {QString::fromLatin1(kWidestScaleText), kOriginalScaleBox.size(), Box::Field},
        {QString::fromLatin1(kRatioSeparatorText), kRatioSeparatorBox.size(), Box::Field},
        {QString::fromLatin1(kWidestSizeText), kOriginalSizeBox.size(), Box::Field},
    };
}

NumberFields MainWindow::Fields() const {
    return {originalScaleField, modelScaleField, originalSizeField, modelSizeField};
}

void MainWindow::ShowLogState(bool logging) {
    logToggleButton->setPicture(pictures_[logging ? Picture::ListActive : Picture::List]);
    const QString tooltip = logging ? QStringLiteral("Speichern in Datei beenden")
                                    : QStringLiteral("Speichern in Datei beginnen");
    logToggleButton->setToolTip(tooltip);
    const bool renamedUnderTheFocus =
        logToggleButton->accessibleName() != tooltip && logToggleButton->hasFocus();
    logToggleButton->setAccessibleName(tooltip);
    // Qt 6.4 tells assistive technology that a name changed, but not the new name, so a reader
    // says nothing when a press stops the log. Starting shows the notice, and a reader reads the
    // button anew when the focus comes back to it; stopping leaves the focus where it is.
    if (!logging && renamedUnderTheFocus) {
        Announce(*this, tooltip);
    }
    // Qt flips the face at every click, also when a start failed; keep it telling the truth.
    logToggleButton->setChecked(logging);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}
