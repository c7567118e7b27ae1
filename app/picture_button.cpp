/*
 * Paints the picture over the style's bevel, clipped to the face inside the border, and caches the
 * picture as prepared for the screen's pixel ratio until the ratio or the picture changes.
 */
#include "app/picture_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "app/pictures.h"

namespace {

// The face inside the button's border: 17 × 17 of a 25 × 25 button.
constexpr int kBorderWidth = 4;

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

void PictureButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    shown_ = QPixmap();
    // No real ratio is zero, so the next paint rebuilds the shown picture.
    shownRatio_ = 0.0;
    repaint();
}

const QPixmap& PictureButton::Shown() {
    const qreal ratio = devicePixelRatio();
    if (ratio != shownRatio_) {
        shown_ = ShownPicture(picture_, ratio);
        shownRatio_ = ratio;
    }
    return shown_;
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (picture_.isNull()) {
        return;
    }
    const QRect face = rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    // Centred by the picture's own size: a 17 × 17 picture in a 25 × 25 button starts at (4, 4).
    QPoint topLeft((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    if (isDown()) {
        topLeft += QPoint(1, 1);
    }
    painter.setClipRect(face);
    // Disabled, the picture looks disabled as the window's fields and texts do.
    const QPixmap& shown = Shown();
    painter.drawPixmap(
        topLeft,
        isEnabled() ? shown : style()->generatedIconPixmap(QIcon::Disabled, shown, &option));
}
