#include "app/program_icon.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <iterator>

namespace {

const int kSizes[] = {16, 24, 32, 48, 256};

// What the window system received when the icon was read from its PNG at start: the picture
// as a pixmap holds it, handed out as ARGB32 (the conversion the X11 platform makes).
QImage FromPng(int size) {
    const QString path = QStringLiteral(VANTRELO_SOURCE_DIR "/app/icons/vantrelo_%1.png").arg(size);
    return QPixmap::fromImage(QImage(path, "png")).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage AsTheWindowSystemGetsIt(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramIcon, HasEverySizeInOrder) {
    QList<QSize> expected;
    for (const int size : kSizes) {
        expected.append(QSize(size, size));
    }
    EXPECT_EQ(ProgramIcon().availableSizes(), expected);
}

TEST(ProgramIcon, GivesTheWindowSystemThePngsPixelForPixel) {
    const QIcon icon = ProgramIcon();
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        const QImage fromPng = FromPng(size);
        ASSERT_FALSE(fromPng.isNull());
        // Control: the pictures differ from each other, so a wrong size cannot pass.
        if (size != 16) {
            EXPECT_NE(fromPng.scaled(16, 16), FromPng(16));
        }
        EXPECT_EQ(AsTheWindowSystemGetsIt(icon, size), fromPng);
    }
}

TEST(ProgramIcon, GoesToTheWindowAndOnToWhatItOpens) {
    QWidget window;
    GiveProgramIcon(window);
    QWidget notice(&window, Qt::Dialog);
    for (const QWidget* shown : {&window, &notice}) {
        EXPECT_EQ(shown->windowIcon().availableSizes().size(),
                  static_cast<qsizetype>(std::size(kSizes)));
        EXPECT_EQ(AsTheWindowSystemGetsIt(shown->windowIcon(), 256), FromPng(256));
    }
}

}  // namespace
