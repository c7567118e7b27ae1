#pragma once

#include <optional>

#include "app/calculator.h"

class QKeyEvent;

// The main window's four keyboard shortcuts: Ctrl+C, Ctrl+V, Return (or the keypad's Enter) and
// Escape.
enum class ShortcutId { CopyNumber, PasteNumber, Compute, ClearNumber };

// Which shortcut a key press is, if any: only with exactly its modifiers (the keypad's Enter
// counts as Return).
std::optional<ShortcutId> RecognisedShortcut(const QKeyEvent& key);

// Connects each button of the main window to its operation.
void ConnectButtons(Calculator& calculator);

// Runs the shortcut's operation for the widget that has the keyboard focus now; with the focus
// anywhere but in one of the four number fields, nothing happens.
void DispatchShortcut(Calculator& calculator, ShortcutId shortcut);

// The log button: starts or stops the log, then shows whether one is open.
void ToggleLog(Calculator& calculator);
