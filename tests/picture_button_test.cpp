#include "app/picture_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>
#include <memory>
#include <string>

namespace {

// A picture of one colour but for its bottom-left pixel, so that it has no background colour that
// the button would replace.
QPixmap Solid(QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    picture.setPixelColor(0, size.height() - 1, colour.darker());
    return QPixmap::fromImage(picture);
}

QImage Face(PictureButton& button) {
    return button.grab().toImage();
}

QImage PixelsOfPicture(const PictureButton& button) {
    return button.picture().toImage();
}

struct PixelCase {
    const char* name;
    QSize pictureSize;
    bool down;
    QPoint point;
    bool showsPicture;
};

TEST(PictureButton, ShowsThePictureCentredUnscaledAndCutToTheFace) {
    // clang-format off
    const PixelCase cases[] = {
        // A 16 × 16 picture in a 25 × 25 button stands at (4, 4) to (19, 19).
        {"small: first pixel",        {16, 16}, false, {4, 4},   true},
        {"small: last pixel",         {16, 16}, false, {19, 19}, true},
        {"small: beside it",          {16, 16}, false, {20, 20}, false},
        {"small: before it",          {16, 16}, false, {3, 3},   false},
        // Held down, it moves one pixel right and down.
        {"down: old first pixel",     {16, 16}, true,  {4, 4},   false},
        {"down: new first pixel",     {16, 16}, true,  {5, 5},   true},
        {"down: new last pixel",      {16, 16}, true,  {20, 20}, true},
        // A larger picture is cut to the 17 × 17 face inside the border, not scaled.
        {"large: face corner",        {24, 24}, false, {4, 4},   true},
        {"large: opposite corner",    {24, 24}, false, {20, 20}, true},
        {"large: border stays clear", {24, 24}, false, {3, 12},  false},
        {"large: far border clear",   {24, 24}, false, {21, 12}, false},
    };
    // clang-format on
    const QColor marker(255, 0, 255);
    for (const PixelCase& row : cases) {
        SCOPED_TRACE(row.name);
        QWidget window;
        PictureButton button(&window);
        button.setGeometry(0, 0, 25, 25);
        button.setPicture(Solid(row.pictureSize, marker));
        button.setDown(row.down);
        EXPECT_EQ(Face(button).pixelColor(row.point) == marker, row.showsPicture);
    }
}

TEST(PictureButton, ADisabledButtonDrawsItsPictureInTheDisabledLook) {
    QWidget window;
    PictureButton button(&window);
    button.setGeometry(0, 0, 25, 25);
    const QPixmap picture = Solid({16, 16}, QColor(255, 0, 255));
    button.setPicture(picture);
    const QImage enabled = Face(button);
    window.setEnabled(false);  // as the help window disables the main window
    const QImage disabled = Face(button);
    QStyleOptionButton option;
    option.initFrom(&button);
    const QColor expected = button.style()
                                ->generatedIconPixmap(QIcon::Disabled, picture, &option)
                                .toImage()
                                .pixelColor(8, 8);
    ASSERT_NE(expected, QColor(255, 0, 255)) << "the control: the style has a disabled look";
    EXPECT_EQ(enabled.pixelColor(12, 12), QColor(255, 0, 255));
    EXPECT_EQ(disabled.pixelColor(12, 12), expected);
}

TEST(PictureButton, AnEmptyPictureLeavesAPlainFace) {
    QWidget window;
    PictureButton plain(&window);
    plain.setGeometry(0, 0, 25, 25);
    PictureButton emptied(&window);
    emptied.setGeometry(0, 0, 25, 25);
    emptied.setPicture(Solid({16, 16}, Qt::blue));
    emptied.setPicture(QPixmap());
    EXPECT_EQ(Face(emptied), Face(plain));
}

// A 16 × 16 picture on the shipped pictures' light grey, with a red square in its middle.
QPixmap OnLightGrey() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(0xEF, 0xEF, 0xEF));
    for (int y = 6; y < 10; ++y) {
        for (int x = 6; x < 10; ++x) {
            picture.setPixelColor(x, y, Qt::red);
        }
    }
    return QPixmap::fromImage(picture);
}

// The face as the style draws it, with the picture's background showing the face and the rest of
// the picture as it is: a 16 × 16 picture lies at (4, 4) in a 25 × 25 button.
TEST(PictureButton, TheStylesOwnFaceShowsWhereThePictureHasItsBackground) {
    struct Case {
        const char* style;
        QColor button;  // the palette's button colour; invalid keeps the default palette
    };
    // The Windows style draws the palette's colour as its face (white under Wine), Fusion a
    // gradient made from it.
    const Case cases[] = {
        {"Fusion", QColor()},
        {"Fusion", QColor(0x35, 0x35, 0x35)},
        {"Windows", Qt::white},
        {"Windows", QColor(0x35, 0x35, 0x35)},
    };
    const QImage picture = OnLightGrey().toImage();
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.style) + " " + row.button.name().toStdString());
        std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(row.style)));
        ASSERT_NE(style, nullptr);
        QWidget window;
        window.setStyle(style.get());
        if (row.button.isValid()) {
            QPalette palette = window.palette();
            palette.setColor(QPalette::Button, row.button);
            window.setPalette(palette);
        }
        PictureButton plain(&window);
        plain.setGeometry(0, 0, 25, 25);
        PictureButton button(&window);
        button.setGeometry(0, 0, 25, 25);
        button.setPicture(OnLightGrey());
        const QImage face = Face(plain);
        const QImage shown = Face(button);
        bool faceDiffers = false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const QPoint at(x + 4, y + 4);
                const QColor own = picture.pixelColor(x, y);
                if (own == QColor(0xEF, 0xEF, 0xEF)) {
                    faceDiffers = faceDiffers || face.pixelColor(at) != own;
                    ASSERT_EQ(shown.pixelColor(at), face.pixelColor(at));
                } else {
                    ASSERT_EQ(shown.pixelColor(at), own);
                }
            }
        }
        EXPECT_TRUE(faceDiffers) << "the control: the face is not the picture's grey";
        EXPECT_EQ(PixelsOfPicture(button), picture) << "the picture itself is kept";
    }
}

}  // namespace
