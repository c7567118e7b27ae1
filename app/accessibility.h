#pragma once

#include <QAccessible>

class QWidget;

// How assistive technology (a screen reader over AT-SPI) sees a widget, where the role Qt
// derives from the widget's class would mislead:
// - Heading: a label that heads a group of rows, so that a reader can announce and jump to it.
// - Dialog: a window that blocks another; a reader then speaks the window's description too.
// - Button (for a button): a push button whose press action clicks it exactly as the mouse
//   does, also when the button is checkable. Qt's own action for a checkable button only
//   flips its face and emits no click.
// Any other role is shown as given, with Qt's widget interface. Must be called before the
// widget's interface is first asked for (or that interface is replaced).
void ExposeWithRole(QWidget* widget, QAccessible::Role role);
