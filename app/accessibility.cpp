#include "app/accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>

namespace {

// The dynamic property that carries the role chosen for a widget.
constexpr const char* kRoleProperty = "vantreloAccessibleRole";

class PressButtonInterface : public QAccessibleWidget {
  public:
    explicit PressButtonInterface(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!widget()->isEnabled()) {
            return;
        }
        // Queued: the click may open a modal notice, and the assistive tool waits for this call
        // to return; run inside it, the notice's loop would keep the tool waiting until it closed.
        QMetaObject::invokeMethod(qobject_cast<QAbstractButton*>(widget()), &QAbstractButton::click,
                                  Qt::QueuedConnection);
    }
};

QAccessibleInterface* InterfaceWithChosenRole(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const QVariant chosen = widget->property(kRoleProperty);
    if (!chosen.isValid()) {
        return nullptr;
    }
    const auto role = static_cast<QAccessible::Role>(chosen.toInt());
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (role == QAccessible::Button && button != nullptr) {
        return new PressButtonInterface(button);
    }
    return new QAccessibleWidget(widget, role);
}

}  // namespace

void ExposeWithRole(QWidget* widget, QAccessible::Role role) {
    // Installed factories are asked before Qt's own, the latest first.
    static const bool installed = [] {
        QAccessible::installFactory(InterfaceWithChosenRole);
        return true;
    }();
    static_cast<void>(installed);
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // Qt may have built the class's own interface already (setting a name can do it), and keeps
    // it; drop it, so that the next query builds the chosen one.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}
