/*
 * Prepares Qt widget tests to run offscreen: it chooses the offscreen platform with a screen file,
 * builds four stacked line edits in a window, and reads their texts in reading order. A
 * RecordedFieldPauses swaps the blink's pause for a recorder that captures `this`, so it must
 * outlive every blink until its destructor restores the earlier pause.
 */
#include "widget_test_support.h"

#include <QByteArray>

bool UseOffscreenScreen(const char* configFile) {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    // An empty value counts as no choice, so it also gets the offscreen screen.
    if (!chosen.isEmpty() && chosen != "offscreen") {
        return false;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + configFile);
    return true;
}

FieldsFixture::FieldsFixture() {
    fields = {new QLineEdit(&window), new QLineEdit(&window), new QLineEdit(&window),
              new QLineEdit(&window)};
    // One below the other with space between, so that each field's area is its own.
    int top = 10;
    // Tops come out at 10, 42, 74 and 106, leaving `top` at 138.
    for (QLineEdit* field : fields.InReadingOrder()) {
        field->setGeometry(10, top, 120, 22);
        top += 32;
    }
    // 138 leaves 10 below the last field, which ends at 128.
    window.resize(140, top);
    window.show();
}

// It changes the fields' texts, though only through the pointers the fixture holds.
// NOLINTNEXTLINE(readability-make-member-function-const)
void FieldsFixture::SetTexts(const char* originalScale, const char* modelScale,
                             const char* originalSize, const char* modelSize) {
    fields.originalScaleField->setText(QString::fromUtf8(originalScale));
    fields.modelScaleField->setText(QString::fromUtf8(modelScale));
    fields.originalSizeField->setText(QString::fromUtf8(originalSize));
    fields.modelSizeField->setText(QString::fromUtf8(modelSize));
}

std::string Text(const QLineEdit* field) {
    return field->text().toStdString();
}

std::vector<std::string> FieldTexts(const NumberFields& fields) {
    std::vector<std::string> texts;
    for (const QLineEdit* field : fields.InReadingOrder()) {
        texts.push_back(Text(field));
    }
    return texts;
}

RecordedFieldPauses::RecordedFieldPauses(const NumberFields& fields) {
    previous_ = SetFieldPauseForTesting(
        [this, fields](const QLineEdit& field, std::chrono::milliseconds length) {
            Pause pause{&field, length, {}};
            for (const QLineEdit* each : fields.InReadingOrder()) {
                // Visibility is read while the blink is under way, not afterwards.
                pause.visibleInReadingOrder.push_back(each->isVisible());
            }
            pauses.push_back(pause);
        });
}

RecordedFieldPauses::~RecordedFieldPauses() {
    // Nested recorders must end in reverse order, or a stale pause comes back.
    SetFieldPauseForTesting(previous_);
}
