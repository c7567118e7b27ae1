#include "app/dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <array>

#include "app/announcement.h"
#include "app/help_window.h"
#include "app/log_notice.h"
#include "conversion/fields/field_clipboard.h"
#include "conversion/fields/scale_conversion.h"
#include "conversion/numbers/number_form.h"

namespace {

// Writes the conversion's row; the result is painted before the row is made durable, so the
// person never waits for the disk. A log that failed is closed, and its button says so.
void LogConversion(Calculator& c) {
    if (!IsLogging(c.log)) {
        return;
    }
    AppendLogRow(c.log, c.scale);
    c.window->repaint();
    MakeLogDurable(c.log);
    if (!IsLogging(c.log)) {
        c.window->ShowLogState(false);
    }
}

// Speaks the field that received a result, as "Modell-Maß 2,87": the focus stays where it is,
// so a screen reader would not read that field by itself.
void AnnounceResult(Calculator& c, const QLineEdit& resultField) {
    Announce(*c.window, resultField.accessibleName() + ' ' + resultField.text());
}

void ConvertToModel(Calculator& c) {
    ComputeModelSize(c.scale, c.window->Fields());
    LogConversion(c);
    AnnounceResult(c, *c.window->modelSizeField);
}

void ConvertToOriginal(Calculator& c) {
    ComputeOriginalSize(c.scale, c.window->Fields());
    LogConversion(c);
    AnnounceResult(c, *c.window->originalSizeField);
}

using ButtonOperation = void (*)(Calculator&);

struct ButtonRow {
    PictureButton* MainWindow::*button;
    ButtonOperation operation;
};

// What a click on each button does.
// clang-format off
const ButtonRow kButtonTable[] = {
    {&MainWindow::logToggleButton,     ToggleLog},
    {&MainWindow::helpButton,          ShowHelpWindow},
    {&MainWindow::copyOriginalButton,  [](Calculator& c) { CopyField(*c.window->originalSizeField); }},
    {&MainWindow::pasteOriginalButton, [](Calculator& c) { PasteField(*c.window->originalSizeField, kSizeDecimals); }},
    {&MainWindow::clearOriginalButton, [](Calculator& c) { ClearField(*c.window->originalSizeField); }},
    {&MainWindow::copyModelButton,     [](Calculator& c) { CopyField(*c.window->modelSizeField); }},
    {&MainWindow::pasteModelButton,    [](Calculator& c) { PasteField(*c.window->modelSizeField, kSizeDecimals); }},
    {&MainWindow::clearModelButton,    [](Calculator& c) { ClearField(*c.window->modelSizeField); }},
    {&MainWindow::toOriginalButton,    ConvertToOriginal},
    {&MainWindow::toModelButton,       ConvertToModel},
};
// clang-format on

using FieldOperation = void (*)(Calculator&, QLineEdit&);

const FieldOperation Copy = [](Calculator&, QLineEdit& field) { CopyField(field); };
const FieldOperation PasteWithScaleDecimals = [](Calculator&, QLineEdit& field) {
    PasteField(field, kScaleDecimals);
};
const FieldOperation PasteWithSizeDecimals = [](Calculator&, QLineEdit& field) {
    PasteField(field, kSizeDecimals);
};
const FieldOperation Clear = [](Calculator&, QLineEdit& field) { ClearField(field); };
const FieldOperation ToModel = [](Calculator& c, QLineEdit&) { ConvertToModel(c); };
const FieldOperation ToOriginal = [](Calculator& c, QLineEdit&) { ConvertToOriginal(c); };
const FieldOperation Nothing = nullptr;

struct ShortcutRow {
    ShortcutId shortcut;
    // By the focused field, in the order of NumberFields::InReadingOrder().
    std::array<FieldOperation, 4> byFocusedField;
};

// What each shortcut does, by the field that has the focus; with the focus elsewhere, nothing.
// clang-format off
const ShortcutRow kShortcutTable[] = {
    //                         originalScale           modelScale              originalSize           modelSize
    {ShortcutId::CopyNumber,  {Copy,                   Copy,                   Copy,                  Copy}},
    {ShortcutId::PasteNumber, {PasteWithScaleDecimals, PasteWithScaleDecimals, PasteWithSizeDecimals, PasteWithSizeDecimals}},
    {ShortcutId::Compute,     {Nothing,                Nothing,                ToModel,               ToOriginal}},
    {ShortcutId::ClearNumber, {Clear,                  Clear,                  Clear,                 Clear}},
};
// clang-format on

struct KeyRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    ShortcutId shortcut;
};

// The keys of the four shortcuts, each with exactly its modifiers; Return and the keypad's Enter
// are one shortcut.
const KeyRow kKeyTable[] = {
    {Qt::Key_C, Qt::ControlModifier, ShortcutId::CopyNumber},
    {Qt::Key_V, Qt::ControlModifier, ShortcutId::PasteNumber},
    {Qt::Key_Return, Qt::NoModifier, ShortcutId::Compute},
    {Qt::Key_Enter, Qt::NoModifier, ShortcutId::Compute},
    {Qt::Key_Escape, Qt::NoModifier, ShortcutId::ClearNumber},
};

}  // namespace

std::optional<ShortcutId> RecognisedShortcut(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
    for (const KeyRow& row : kKeyTable) {
        if (key.key() == row.key && held == row.modifiers) {
            return row.shortcut;
        }
    }
    return std::nullopt;
}

void ConnectButtons(Calculator& calculator) {
    for (const ButtonRow& row : kButtonTable) {
        PictureButton* button = calculator.window.get()->*row.button;
        const ButtonOperation operation = row.operation;
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [&calculator, operation] { operation(calculator); });
    }
}

void DispatchShortcut(Calculator& calculator, ShortcutId shortcut) {
    QWidget* focused = QApplication::focusWidget();
    const auto fields = calculator.window->Fields().InReadingOrder();
    for (const ShortcutRow& row : kShortcutTable) {
        if (row.shortcut != shortcut) {
            continue;
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] == focused && row.byFocusedField[i] != Nothing) {
                row.byFocusedField[i](calculator, *fields[i]);
            }
        }
    }
}

void ToggleLog(Calculator& calculator) {
    if (IsLogging(calculator.log)) {
        StopLogging(calculator.log);
    } else {
        StartLogging(calculator.log, [&calculator](const std::string& fileName) {
            ShowLogNotice(*calculator.window, fileName);
        });
    }
    calculator.window->ShowLogState(IsLogging(calculator.log));
}
