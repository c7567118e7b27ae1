// Linked into a program only for counting its instructions: ends the process as soon as its first
// window has been painted and handed to the X server, so that a profile covers exactly the start
// up to the first frame, and nothing of what a person would do next. The shipped program never
// contains it.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdlib>

namespace {

class ExitAfterFirstFrame : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            painted_ = true;
            // The window's paint and the flush of its backing store to the X server are one pass
            // of the repaint; a queued call runs after that pass.
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool painted_ = false;
};

void WatchForFirstFrame() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new ExitAfterFirstFrame(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstFrame)
