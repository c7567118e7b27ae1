#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button that shows a picture at its own size, centred and cut to the face inside the
// border, moved by one pixel while the button is held down, drawn in the style's disabled look
// while the button is disabled. The style's own face shows through the picture's background, and
// on a screen scaled by a whole factor the picture is enlarged without smoothing. QPushButton's
// icon would be scaled smoothly and keep its background.
class PictureButton : public QPushButton {
    Q_OBJECT

  public:
    explicit PictureButton(QWidget* parent);

    // Replaces the picture and repaints at once; an empty picture leaves a plain face.
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The picture as shown on this screen, made again when the screen's scale changes.
    const QPixmap& Shown();

    QPixmap picture_;
    QPixmap shown_;
    qreal shownRatio_ = 0.0;
};
