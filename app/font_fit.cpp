#include "app/font_fit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>
#include <array>

#include "app/system_message_font.h"

namespace {

constexpr double kPointsPerInch = 72.0;

// QLineEdit keeps 2 pixels left and right and 1 above and below between its contents rectangle
// and its text.
constexpr int kFieldHorizontalMargin = 2;
constexpr int kFieldVerticalMargin = 1;

// The room an edit field of that size gives its text inside the style's sunken frame.
QSize FieldTextArea(QSize size) {
    const QStyle* style = QApplication::style();
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(0, 0), size);
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, nullptr);
    option.state |= QStyle::State_Sunken;
    const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, nullptr);
    return contents
        .adjusted(kFieldHorizontalMargin, kFieldVerticalMargin, -kFieldHorizontalMargin,
                  -kFieldVerticalMargin)
        .size();
}

// Room left over for what the sum of a text's advances leaves out: rounding to whole pixels, and
// kerning, which narrows or widens a Latin text by a pixel or two at most.
constexpr qreal kLayoutSlack = 3.0;

// A text's width on one line from its characters' advances alone. Laying a text out costs many
// times more, and at start most texts are far from their box's edge; only those near it are laid
// out. The texts are all Latin-1 and share most of their letters, so each letter's advance is
// asked of the font once.
class QuickWidths {
  public:
    explicit QuickWidths(const QFont& font) : metrics_(font) { advances_.fill(-1.0); }

    qreal Of(const QString& text) {
        qreal sum = 0;
        for (const QChar character : text) {
            const char16_t code = character.unicode();
            if (code >= advances_.size()) {
                sum += metrics_.horizontalAdvance(character);
                continue;
            }
            if (advances_[code] < 0) {
                advances_[code] = metrics_.horizontalAdvance(character);
            }
            sum += advances_[code];
        }
        return sum;
    }

  private:
    QFontMetricsF metrics_;
    std::array<qreal, 256> advances_;
};

bool FitsOnOneLine(const QFontMetrics& metrics, QuickWidths& quick, const QString& text,
                   QSize room) {
    if (metrics.height() > room.height()) {
        return false;
    }
    if (quick.Of(text) + kLayoutSlack <= room.width()) {
        return true;
    }
    return metrics.horizontalAdvance(text) <= room.width();
}

bool Fits(const QFontMetrics& metrics, QuickWidths& quick, const FixedText& text) {
    switch (text.box) {
        case FixedText::Box::Line:
            return FitsOnOneLine(metrics, quick, text.text, text.size);
        case FixedText::Box::Wrapping: {
            if (FitsOnOneLine(metrics, quick, text.text, text.size)) {
                return true;
            }
            const QRect needed =
                metrics.boundingRect(QRect(QPoint(0, 0), text.size),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.text);
            return needed.width() <= text.size.width() && needed.height() <= text.size.height();
        }
        case FixedText::Box::Field:
            return FitsOnOneLine(metrics, quick, text.text, FieldTextArea(text.size));
    }
    return false;
}

int PixelSizeAt96Dpi(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return qMax(qRound(font.pointSizeF() * kLayoutDpi / kPointsPerInch), 1);
}

}  // namespace

bool FitsEveryText(const QFont& font, const std::vector<FixedText>& texts) {
    const QFontMetrics metrics(font);
    QuickWidths quick(font);
    for (const FixedText& text : texts) {
        if (!Fits(metrics, quick, text)) {
            return false;
        }
    }
    return true;
}

QFont FittedFont(QFont desktopFont, const std::vector<FixedText>& texts) {
    // Down from the desktop's size, one pixel at a time: a desktop font is at most a few pixels
    // too large, and the desktop's own size, which fits in most cases, is measured first.
    int pixels = PixelSizeAt96Dpi(desktopFont);
    desktopFont.setPixelSize(pixels);
    while (pixels > 1 && !FitsEveryText(desktopFont, texts)) {
        desktopFont.setPixelSize(--pixels);
    }
    return desktopFont;
}
