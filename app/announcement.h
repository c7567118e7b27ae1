#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A short text for a screen reader to speak at once, without a visible widget and without moving
// the keyboard focus. Assistive technology sees it as a notification of the given window that is
// shown with the text; Orca speaks such a notification as it appears ("Benachrichtigung …").
// Nothing is drawn, and the window's tree of widgets is unchanged.
class Announcement : public QObject {
    Q_OBJECT

  public:
    explicit Announcement(QWidget* window);

    // Speaks the text: becomes that text and is shown to assistive technology again.
    void Say(const QString& text);

    const QString& text() const { return text_; }

  signals:
    // The text has just been shown to assistive technology.
    void said(const QString& text);

  private:
    QString text_;
};

// The window's one announcement, made on first use.
Announcement& AnnouncementOf(QWidget& window);

// Speaks the text for the window, through its announcement.
void Announce(QWidget& window, const QString& text);
