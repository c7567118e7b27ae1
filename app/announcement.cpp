#include "app/announcement.h"

#include <QAccessibleObject>
#include <QWidget>

namespace {

// What assistive technology sees of an announcement: a childless notification whose name is the
// text, a child of its window only by its parent link, so that the window's children are still
// exactly its widgets.
class AnnouncementInterface : public QAccessibleObject {
  public:
    explicit AnnouncementInterface(Announcement* announcement) : QAccessibleObject(announcement) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? static_cast<Announcement*>(object())->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
};

QAccessibleInterface* InterfaceOfAnnouncement(const QString&, QObject* object) {
    auto* announcement = qobject_cast<Announcement*>(object);
    return announcement != nullptr ? new AnnouncementInterface(announcement) : nullptr;
}

}  // namespace

Announcement::Announcement(QWidget* window) : QObject(window) {
    static const bool installed = [] {
        QAccessible::installFactory(InterfaceOfAnnouncement);
        return true;
    }();
    static_cast<void>(installed);
}

void Announcement::Say(const QString& text) {
    text_ = text;
    // A notification is spoken when it is shown; showing it again with a new text speaks that.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit said(text_);
}

Announcement& AnnouncementOf(QWidget& window) {
    auto* announcement = window.findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly);
    return announcement != nullptr ? *announcement : *new Announcement(&window);
}

void Announce(QWidget& window, const QString& text) {
    AnnouncementOf(window).Say(text);
}
