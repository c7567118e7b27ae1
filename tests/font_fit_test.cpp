/*
 * Tests the measurement that decides whether fixed texts fit their boxes in a given font, and the
 * choice of font size made from it. EdgeCases measures each text in a 12-pixel font and builds
 * boxes at exactly that size and a pixel or a line below it. The tests check each box alone, then
 * all fitting boxes together, then that list with one failing box added. The last test checks that
 * FittedFont keeps the family and picks the largest pixel size that fits.
 */
#include "app/font_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <string>
#include <vector>

namespace {

// A pixel size rather than points, so every measurement below is in the same pixels the boxes are
// given in.
QFont TwelvePixelSans() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// The room a real edit field of that size leaves its text: the style's contents rectangle less
// the 2 × 1 pixels that QLineEdit keeps inside it on each side.
int FieldRoom(int fieldWidth, int fieldHeight) {
    QLineEdit field;
    field.resize(fieldWidth, fieldHeight);
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    option.state |= QStyle::State_Sunken;
    return field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field).width() - 4;
}

// One edge case: `name` labels a failure through SCOPED_TRACE, and `fits` is the answer
// FitsEveryText must give for `text` alone.
struct FitCase {
    std::string name;
    FixedText text;
    bool fits;
};

// Each box at the size that just holds its text, and a pixel or a line smaller: the edge where a
// measurement that is off by its slack, a margin or a line goes wrong.
std::vector<FitCase> EdgeCases(const QFont& font) {
    using Box = FixedText::Box;
    const QFontMetrics metrics(font);
    const QString line = QStringLiteral("Original-Maß berechnen");
    const int width = metrics.horizontalAdvance(line);
    const int height = metrics.height();

    const QString number = QStringLiteral("12500,00");
    const int numberWidth = metrics.horizontalAdvance(number);
    constexpr int kFieldHeight = 40;
    // The field's margins are taken from a 100-pixel-wide field and added to the number's width.
    // For example, if that field leaves 90 pixels of room, fieldWidth is numberWidth + 10.
    const int fieldWidth = numberWidth + (100 - FieldRoom(100, kFieldHeight));

    const QString word = QStringLiteral("Berechnungen");
    const int wordWidth = metrics.horizontalAdvance(word);
    const QString wrapping = QStringLiteral("Speichern der Berechnungen beenden");
    const int wrapWidth = metrics.horizontalAdvance(QStringLiteral("Speichern der Berechnungen"));
    // Wrapping at the width of "Speichern der Berechnungen" pushes "beenden" onto a second line,
    // so this is the height of exactly two lines.
    const int twoLines =
        metrics
            .boundingRect(QRect(0, 0, wrapWidth, 1000),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, wrapping)
            .height();
    // The word case gets four lines of height, so only its width can make it fail: a single word
    // cannot break across lines.
    return {
        {"a line that just fits", {line, {width, height}, Box::Line}, true},
        {"a line 1 px too wide", {line, {width - 1, height}, Box::Line}, false},
        {"a line 2 px too wide", {line, {width - 2, height}, Box::Line}, false},
        {"a line 1 px too low", {line, {width, height - 1}, Box::Line}, false},
        {"a field whose room just holds the text",
         {number, {fieldWidth, kFieldHeight}, Box::Field},
         true},
        {"a field text 1 px wider than the room",
         {number, {fieldWidth - 1, kFieldHeight}, Box::Field},
         false},
        {"a field text 2 px wider than the room",
         {number, {fieldWidth - 2, kFieldHeight}, Box::Field},
         false},
        {"a wrapped text that just fits its two lines",
         {wrapping, {wrapWidth, twoLines}, Box::Wrapping},
         true},
        {"a wrapped text one line too tall", {wrapping, {wrapWidth, height}, Box::Wrapping}, false},
        {"a wrapped text 1 px too tall",
         {wrapping, {wrapWidth, twoLines - 1}, Box::Wrapping},
         false},
        {"a word too wide to wrap", {word, {wordWidth - 1, 4 * height}, Box::Wrapping}, false},
    };
}

TEST(FontFit, ATextFitsOnlyWhenItsBoxHoldsItWhole) {
    const QFont font = TwelvePixelSans();
    for (const FitCase& row : EdgeCases(font)) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FitsEveryText(font, {row.text}), row.fits);
    }
}

TEST(FontFit, EveryTextMustFit) {
    const QFont font = TwelvePixelSans();
    std::vector<FixedText> fitting;
    for (const FitCase& row : EdgeCases(font)) {
        if (row.fits) {
            fitting.push_back(row.text);
        }
    }
    EXPECT_TRUE(FitsEveryText(font, fitting));
    for (const FitCase& row : EdgeCases(font)) {
        if (!row.fits) {
            SCOPED_TRACE(row.name);
            // A fresh copy of the fitting list for each failing case, so each check holds exactly
            // one box that does not fit.
            std::vector<FixedText> oneTooMany = fitting;
            oneTooMany.push_back(row.text);
            EXPECT_FALSE(FitsEveryText(font, oneTooMany));
        }
    }
}

TEST(FontFit, TheFittedFontIsTheLargestSizeUpToTheDesktopsThatFits) {
    const QFont desktop = TwelvePixelSans();
    const QFontMetrics metrics(desktop);
    const QString text = QStringLiteral("Original-Maß berechnen");
    // One pixel narrower than the text at 12 pixels, with a height of 100 that cannot be the
    // limit, so only the width forces a smaller size.
    const FixedText box{text, {metrics.horizontalAdvance(text) - 1, 100}, FixedText::Box::Line};
    const QFont fitted = FittedFont(desktop, {box});
    EXPECT_EQ(fitted.family(), desktop.family());
    // ASSERT stops the test here, so the one-pixel-larger check below never runs on a size that
    // did not shrink.
    ASSERT_LT(fitted.pixelSize(), 12) << "one pixel too narrow for the desktop's size";
    EXPECT_TRUE(FitsEveryText(fitted, {box}));
    QFont larger = fitted;
    larger.setPixelSize(fitted.pixelSize() + 1);
    EXPECT_FALSE(FitsEveryText(larger, {box}));
    // A desktop font in points is taken at its size for 96 dpi: 9 points are 12 pixels.
    QFont inPoints(desktop.family());
    inPoints.setPointSizeF(9);
    // With no texts nothing limits the size, so the result is the desktop size in pixels: 9 points
    // × 96 / 72 = 12.
    EXPECT_EQ(FittedFont(inPoints, {}).pixelSize(), 12);
}

}  // namespace
