#include "conversion/fields/number_fields.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>
#include <utility>

#include "conversion/fields/thread_pause.h"
#include "conversion/numbers/number_form.h"

namespace {

FieldPause& ReplacedPause() {
    static FieldPause replaced;
    return replaced;
}

// The one place the program pauses: the thread sleeps, unless a test has put in its own pause.
void PauseWithFieldHidden(const QLineEdit& field) {
    if (const FieldPause& replaced = ReplacedPause()) {
        replaced(field, kFieldBlink);
        return;
    }
    PauseThread(kFieldBlink);
}

}  // namespace

FieldPause SetFieldPauseForTesting(FieldPause pause) {
    return std::exchange(ReplacedPause(), std::move(pause));
}

float ReadFieldValue(const QLineEdit& field) {
    return std::fabs(ValueOfTypedText(FieldText(field)));
}

void WriteFieldText(QLineEdit& field, const std::string& text) {
    const QSignalBlocker noChangeSignal(&field);
    field.setText(QString::fromStdString(text));
}

std::string FieldText(const QLineEdit& field) {
    return field.text().toStdString();
}

bool FieldHasFocus(const QLineEdit& field) {
    return field.hasFocus();
}

void HideFieldForBlink(QLineEdit& field) {
    field.hide();
    // Qt paints nothing while the thread sleeps; without this repaint the gap is never seen.
    if (QWidget* parent = field.parentWidget()) {
        parent->repaint(field.geometry());
    }
    PauseWithFieldHidden(field);
}

void ShowFieldAfterBlink(QLineEdit& field, bool hadFocus) {
    field.show();
    if (hadFocus) {
        field.setFocus(Qt::OtherFocusReason);
    }
}
