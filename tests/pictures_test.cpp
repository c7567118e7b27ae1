#include "app/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include "files/picture_file.h"
#include "widget_test_support.h"

namespace {

constexpr const char* kPastePath = "Assets/paste.bmp";

// Writes a little-endian number into the bytes at `at`.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
}

// The shipped paste picture: 16 × 16, 24 bits, 54 header bytes and 768 pixel bytes.
std::string IntactPaste() {
    static const std::string bytes = [] {
        ScopedWorkingDirectory folder;
        folder.CopyPictures();
        return ReadFileBytes(kPastePath);
    }();
    return bytes;
}

std::string Changed(const std::function<void(std::string&)>& change) {
    std::string bytes = IntactPaste();
    change(bytes);
    return bytes;
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};

// The check of the bytes has its own table of damaged headers (picture_file_test); here, that the
// loader applies it before Qt's reader sees the bytes, and that one damaged file costs only its
// own picture.
TEST(Pictures, ADamagedBmpGivesAnEmptyPicture) {
    // clang-format off
    const DamagedCase cases[] = {
        {"zero bytes",               ""},
        {"last pixel byte missing",  IntactPaste().substr(0, 821)},
        {"huge dimensions",          Changed([](std::string& b) { Put32(b, 18, 30000); Put32(b, 22, 30000); })},
        {"PNG bytes",                "\x89PNG\r\n\x1a\n" + std::string(800, '\0')},
    };
    // clang-format on
    ScopedWorkingDirectory folder;
    folder.CopyPictures();
    for (const DamagedCase& row : cases) {
        SCOPED_TRACE(row.name);
        WriteFileBytes(kPastePath, row.bytes);
        const Pictures pictures = Pictures::Load();
        EXPECT_TRUE(pictures[Picture::Paste].isNull());
        EXPECT_FALSE(pictures[Picture::Copy].isNull()) << "the others still load";
    }
}

TEST(Pictures, IntactBmpsLoadWithTheirSizes) {
    ScopedWorkingDirectory folder;
    folder.CopyPictures();
    const Pictures pictures = Pictures::Load();
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        SCOPED_TRACE(kPictureFiles[i]);
        const bool key = i >= static_cast<std::size_t>(Picture::CtrlC);
        EXPECT_EQ(pictures[static_cast<Picture>(i)].size(), key ? QSize(70, 20) : QSize(16, 16));
    }
}

TEST(Pictures, OtherWellFormedBmpsLoadToo) {
    // The control for the table above: the check refuses damage, not every file Qt did not write
    // for this program. Qt writes 24-bit and 8-bit files; a negative height stores the rows top
    // down; a larger file than its header promises keeps its pixels.
    ScopedWorkingDirectory folder;
    folder.CopyPictures();
    QImage picture(21, 7, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(kPastePath, "BMP"));
    EXPECT_EQ(Pictures::Load()[Picture::Paste].size(), QSize(21, 7));

    ASSERT_TRUE(picture.convertToFormat(QImage::Format_Indexed8).save(kPastePath, "BMP"));
    EXPECT_EQ(Pictures::Load()[Picture::Paste].size(), QSize(21, 7));

    std::string topDown = IntactPaste();
    Put32(topDown, 22, static_cast<std::uint32_t>(-16));
    WriteFileBytes(kPastePath, topDown);
    EXPECT_EQ(Pictures::Load()[Picture::Paste].size(), QSize(16, 16));

    WriteFileBytes(kPastePath, IntactPaste());
    const QImage intact = Pictures::Load()[Picture::Paste].toImage();
    WriteFileBytes(kPastePath, IntactPaste() + "trailing bytes");
    EXPECT_EQ(Pictures::Load()[Picture::Paste].toImage(), intact);
    EXPECT_FALSE(intact.isNull());
}

// What Qt's own BMP reader makes of the bytes, which the program's pictures must equal whichever
// way they are decoded.
QImage ReadByQt(const std::string& bytes) {
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "bmp").read();
}

// A picture whose every pixel differs from its neighbours, at an odd width, so that the rows'
// padding, their order and the order of the colour bytes all show.
std::string PatternBmp(QImage::Format format) {
    QImage picture(21, 7, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 12, y * 36, (x * 7 + y * 29) % 256));
        }
    }
    picture.setDotsPerMeterX(2835);
    picture.setDotsPerMeterY(5669);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(format).save(&buffer, "BMP");
    return data.toStdString();
}

TEST(Pictures, DecodedAsQtsReaderDecodesThem) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        ScopedWorkingDirectory folder;
        folder.CopyPictures();
        for (const char* path : kPictureFiles) {
            cases.push_back({path, ReadFileBytes(path)});
        }
    }
    std::string topDown = IntactPaste();
    Put32(topDown, 22, static_cast<std::uint32_t>(-16));
    cases.push_back({"top down", topDown});
    const std::string pattern = PatternBmp(QImage::Format_RGB32);
    cases.push_back({"odd width, 24 bits", pattern});
    // Pixels further on than the headers end: the offset in the file header says where.
    std::string gap = pattern;
    gap.insert(54, 10, '\x5a');
    Put32(gap, 10, 64);
    Put32(gap, 2, static_cast<std::uint32_t>(gap.size()));
    cases.push_back({"gap before the pixels", gap});
    cases.push_back({"8 bits with a colour table", PatternBmp(QImage::Format_Indexed8)});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage expected = ReadByQt(row.bytes);
        const QImage decoded = DecodeBmp(row.bytes);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(decoded.format(), expected.format());
        EXPECT_EQ(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
        EXPECT_EQ(decoded, expected);
    }
}

TEST(Pictures, AFifoOrADeviceIsNotReadAndDoesNotBlock) {
    ScopedWorkingDirectory folder;
    folder.CopyPictures();
    std::remove(kPastePath);
    ASSERT_EQ(::mkfifo(kPastePath, 0600), 0);
    // Opening a FIFO waits for a writer unless it is opened without waiting. Should the read
    // wait, opening the other end releases it, so that the test fails instead of hanging.
    auto reading = std::async(std::launch::async, [] {
        std::string bytes;
        return ReadPictureFile(kPastePath, bytes);
    });
    const bool finished = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!finished) {
        ::close(::open(kPastePath, O_WRONLY | O_NONBLOCK));
    }
    EXPECT_TRUE(finished) << "reading a FIFO blocked";
    EXPECT_FALSE(reading.get());
    EXPECT_TRUE(Pictures::Load()[Picture::Paste].isNull());

    std::string bytes;
    EXPECT_FALSE(ReadPictureFile("/dev/zero", bytes)) << "a device";
}

// A picture of pixel art as the shipped ones are: a plain background that fills the corners, a
// drawing on it, and one pixel of the background's colour inside the drawing.
QImage Drawing() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(0xEF, 0xEF, 0xEF));
    image.setPixelColor(1, 1, Qt::red);
    image.setPixelColor(2, 1, Qt::blue);
    image.setPixelColor(3, 1, Qt::black);
    return image;
}

TEST(Pictures, TheBackgroundIsTheColourOfTheFourCorners) {
    EXPECT_EQ(BackgroundColour(Drawing()), QColor(0xEF, 0xEF, 0xEF));
    QImage odd = Drawing();
    odd.setPixelColor(3, 2, Qt::white);
    EXPECT_FALSE(BackgroundColour(odd).isValid()) << "corners that differ: no background";
    EXPECT_FALSE(BackgroundColour(QImage()).isValid());
}

// The shown picture drawn over a surface of one colour, as a window or a button face paints it
// first.
QImage DrawnOn(const QPixmap& shown, const QColor& surface) {
    QImage drawn(shown.size(), QImage::Format_RGB32);
    drawn.fill(surface);
    QPainter painter(&drawn);
    painter.drawPixmap(0, 0, shown);
    return drawn;
}

// A picture whose corners differ has no background: shown over anything, each of its pixels,
// black ones included, stays as it is.
QImage WithoutPlainBackground() {
    QImage image = Drawing();
    image.setPixelColor(3, 2, Qt::white);
    image.setPixelColor(0, 1, Qt::black);
    return image;
}

TEST(Pictures, ShownTheBackgroundIsSeeThroughAndEveryOtherPixelKeepsItsColour) {
    const QColor background(0xEF, 0xEF, 0xEF);
    struct Case {
        const char* name;
        QImage picture;
        bool seeThrough;
    };
    const Case cases[] = {
        {"a plain background in the corners", Drawing(), true},
        {"corners that differ", WithoutPlainBackground(), false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage shown = ShownPicture(QPixmap::fromImage(row.picture), 1.0).toImage();
        ASSERT_EQ(shown.size(), row.picture.size());
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const QColor original = row.picture.pixelColor(x, y);
                if (row.seeThrough && original == background) {
                    EXPECT_EQ(qAlpha(shown.pixel(x, y)), 0);
                } else {
                    EXPECT_EQ(shown.pixelColor(x, y), original);
                }
            }
        }
    }
    EXPECT_TRUE(ShownPicture(QPixmap(), 1.0).isNull());
}

TEST(Pictures, APictureThatNeedsNoChangeComesBackAsItIs) {
    const QPixmap noBackground = QPixmap::fromImage(WithoutPlainBackground());
    EXPECT_EQ(ShownPicture(noBackground, 1.0).cacheKey(), noBackground.cacheKey());
    EXPECT_TRUE(ShownPicture(QPixmap(), 2.0).isNull());
    // The control: a picture with a background is changed.
    const QPixmap drawing = QPixmap::fromImage(Drawing());
    EXPECT_NE(ShownPicture(drawing, 1.0).cacheKey(), drawing.cacheKey());
}

TEST(Pictures, AtAWholeDevicePixelRatioEveryPixelBecomesABlockUnsmoothed) {
    for (const QImage& picture : {Drawing(), WithoutPlainBackground()}) {
        const QImage atOne = ShownPicture(QPixmap::fromImage(picture), 1.0).toImage();
        for (const int ratio : {2, 3}) {
            SCOPED_TRACE(ratio);
            const QPixmap shown = ShownPicture(QPixmap::fromImage(picture), ratio);
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(4, 3)) << "its size in the window";
            const QImage pixels = shown.toImage();
            ASSERT_EQ(pixels.size(), QSize(4 * ratio, 3 * ratio));
            for (int y = 0; y < pixels.height(); ++y) {
                for (int x = 0; x < pixels.width(); ++x) {
                    ASSERT_EQ(pixels.pixelColor(x, y), atOne.pixelColor(x / ratio, y / ratio))
                        << x << "," << y;
                }
            }
        }
    }
}

// A key and a plus drawn on the pictures' light grey, as in the key pictures: the key touches the
// edge and has a white face, the plus is grey ink, full in its middle and half at its end, with
// the background around it.
QImage KeyAndPlus() {
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(QColor(0xEF, 0xEF, 0xEF));
    for (int y = 1; y < 4; ++y) {
        image.setPixelColor(0, y, QColor(0x70, 0x70, 0x70));
        image.setPixelColor(1, y, Qt::white);
    }
    image.setPixelColor(5, 1, QColor(0x20, 0x20, 0x20));
    image.setPixelColor(5, 2, QColor(0x20, 0x20, 0x20));
    image.setPixelColor(4, 2, QColor(0x20, 0x20, 0x20));
    image.setPixelColor(6, 2, QColor(0x88, 0x88, 0x88));
    return image;
}

TEST(Pictures, OnAnotherSurfaceAMarkOnTheBackgroundTakesTheInk) {
    const QColor background(0xEF, 0xEF, 0xEF);
    const QPixmap picture = QPixmap::fromImage(KeyAndPlus());
    struct Case {
        const char* name;
        QColor surface;
        QColor ink;
    };
    const Case cases[] = {
        {"its own background: every pixel as the file holds it", background, Qt::black},
        {"a dark theme", QColor(0x24, 0x24, 0x24), QColor(0xEE, 0xEE, 0xEE)},
        {"a white face", Qt::white, Qt::black},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage drawn =
            DrawnOn(ShownPictureOn(picture, row.surface, row.ink, 1.0), row.surface);
        const bool own = row.surface == background;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 9; ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const QColor original = KeyAndPlus().pixelColor(x, y);
                const bool mark = x >= 4 && x <= 6 && original != background;
                if (original == background) {
                    EXPECT_EQ(drawn.pixelColor(x, y), row.surface);
                } else if (!mark || own) {
                    EXPECT_EQ(drawn.pixelColor(x, y), original);
                } else if (original == QColor(0x20, 0x20, 0x20)) {
                    EXPECT_EQ(drawn.pixelColor(x, y), row.ink) << "full ink";
                } else {
                    // Half the way from the background to the ink in the file: half the ink.
                    const int between = (row.surface.red() + row.ink.red()) / 2;
                    EXPECT_NEAR(drawn.pixelColor(x, y).red(), between, 2);
                }
            }
        }
    }
}

}  // namespace
