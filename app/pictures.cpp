#include "app/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/picture_file.h"

namespace {

// Plain 24-bit pixels under the 40-byte header, as every picture the program ships has them, are
// copied straight into the image: Qt's reader takes several times as long, going through its
// device one pixel at a time. The image is the one Qt's reader gives: 32 bits with opaque alpha,
// and the file's resolution. Any other kind of file is left to Qt's reader.
QImage DecodePlainRgb(std::string_view bytes, const BmpHeaders& headers) {
    if (headers.infoBytes != kBmpInfoHeaderBytes || headers.bits != 24 ||
        headers.compression != kBmpRgb) {
        return {};
    }
    // The sides are at most kLongestPictureSide, which the headers' check has made sure of.
    const int width = static_cast<int>(headers.width);
    const int rows = static_cast<int>(headers.height < 0 ? -headers.height : headers.height);
    const bool topDown = headers.height < 0;
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    image.setDotsPerMeterX(headers.dotsPerMeterX);
    image.setDotsPerMeterY(headers.dotsPerMeterY);
    // Rows are stored bottom up unless the height is negative.
    const auto rowBytes = static_cast<std::size_t>(
        BmpRowBytes(static_cast<std::uint64_t>(headers.width), headers.bits));
    const auto* pixels = reinterpret_cast<const unsigned char*>(bytes.data()) + headers.pixelsAt;
    for (int row = 0; row < rows; ++row) {
        const unsigned char* from = pixels + static_cast<std::size_t>(row) * rowBytes;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : rows - 1 - row));
        for (int x = 0; x < width; ++x, from += 3) {
            to[x] = qRgb(from[2], from[1], from[0]);
        }
    }
    return image;
}

}  // namespace

QImage DecodeBmp(std::string_view bytes) {
    const std::optional<BmpHeaders> headers = ReadWholeBmp(bytes);
    if (!headers) {
        return {};
    }
    QImage plain = DecodePlainRgb(bytes, *headers);
    if (!plain.isNull()) {
        return plain;
    }
    // Qt's BMP reader alone: the format is fixed and never guessed from the content, so a file
    // with a .bmp name but other bytes loads no other reader and stays an empty picture.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

namespace {

QPixmap LoadBmp(const char* path) {
    std::string bytes;
    if (!ReadPictureFile(path, bytes)) {
        return {};
    }
    return QPixmap::fromImage(DecodeBmp(bytes));
}

}  // namespace

Pictures Pictures::Load() {
    Pictures pictures;
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        pictures.pixmaps_[i] = LoadBmp(kPictureFiles[i]);
    }
    return pictures;
}

QColor BackgroundColour(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    const QRgb corner = picture.pixel(0, 0);
    if (picture.pixel(right, 0) != corner || picture.pixel(0, bottom) != corner ||
        picture.pixel(right, bottom) != corner) {
        return {};
    }
    return QColor::fromRgba(corner);
}

namespace {

// The picture with the pixels of its background colour made transparent, every other pixel
// unchanged and opaque, premultiplied as a pixmap keeps it.
QImage WithoutBackground(const QImage& picture, const QColor& background) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb from = background.rgba();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == from) {
                line[x] = 0;
            }
        }
    }
    return image;
}

// The pixels of one group of touching (also diagonally) opaque pixels, from `start` on, by their
// index; each is marked as seen.
std::vector<int> GroupAt(const QImage& image, int start, std::vector<bool>& seen) {
    const int width = image.width();
    const int height = image.height();
    std::vector<int> group;
    std::vector<int> waiting{start};
    seen[static_cast<std::size_t>(start)] = true;
    while (!waiting.empty()) {
        const int at = waiting.back();
        waiting.pop_back();
        group.push_back(at);
        const int x = at % width;
        const int y = at / width;
        for (int ny = qMax(y - 1, 0); ny <= qMin(y + 1, height - 1); ++ny) {
            for (int nx = qMax(x - 1, 0); nx <= qMin(x + 1, width - 1); ++nx) {
                const int next = ny * width + nx;
                if (!seen[static_cast<std::size_t>(next)] && qAlpha(image.pixel(nx, ny)) != 0) {
                    seen[static_cast<std::size_t>(next)] = true;
                    waiting.push_back(next);
                }
            }
        }
    }
    return group;
}

// Whether the group is a mark drawn straight on the background: it stays off the picture's edge
// (so the background encloses it), and each of its pixels is a grey darker than the background,
// as the ink and its smoothed edge are; a key or a sheet has lighter pixels and colours.
bool IsMark(const QImage& image, const std::vector<int>& group, int backgroundGrey) {
    const int width = image.width();
    for (const int at : group) {
        const int x = at % width;
        const int y = at / width;
        if (x == 0 || y == 0 || x == width - 1 || y == image.height() - 1) {
            return false;
        }
        const QRgb pixel = image.pixel(x, y);
        if (qAlpha(pixel) != 255 || qRed(pixel) != qGreen(pixel) || qRed(pixel) != qBlue(pixel) ||
            qRed(pixel) >= backgroundGrey) {
            return false;
        }
    }
    return true;
}

// Each pixel of the mark becomes the ink at the mark's coverage there: full at its darkest pixel,
// less toward the background's lightness, so that the smoothed edge stays smooth on any surface.
void Ink(QImage& image, const std::vector<int>& group, int backgroundGrey, const QColor& ink) {
    const int width = image.width();
    int darkest = backgroundGrey;
    for (const int at : group) {
        darkest = qMin(darkest, qRed(image.pixel(at % width, at / width)));
    }
    for (const int at : group) {
        const int x = at % width;
        const int y = at / width;
        const int coverage =
            qRound(255.0 * (backgroundGrey - qRed(image.pixel(x, y))) / (backgroundGrey - darkest));
        image.setPixel(x, y, qPremultiply(qRgba(ink.red(), ink.green(), ink.blue(), coverage)));
    }
}

void InkMarks(QImage& image, const QColor& background, const QColor& ink) {
    const int backgroundGrey = qGray(background.rgb());
    std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int at = y * image.width() + x;
            if (seen[static_cast<std::size_t>(at)] || qAlpha(image.pixel(x, y)) == 0) {
                continue;
            }
            const std::vector<int> group = GroupAt(image, at, seen);
            if (IsMark(image, group, backgroundGrey)) {
                Ink(image, group, backgroundGrey, ink);
            }
        }
    }
}

QImage Enlarged(const QImage& image, qreal devicePixelRatio) {
    QImage enlarged = image.scaled(qRound(image.width() * devicePixelRatio),
                                   qRound(image.height() * devicePixelRatio), Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation);
    enlarged.setDevicePixelRatio(devicePixelRatio);
    return enlarged;
}

// A surface of no known colour (a style's face) is passed as an invalid colour: no mark is inked.
QPixmap Shown(const QPixmap& picture, const QColor& surface, const QColor& ink,
              qreal devicePixelRatio) {
    if (picture.isNull()) {
        return picture;
    }
    QImage image = picture.toImage();
    const QColor background = BackgroundColour(image);
    const bool enlarge = devicePixelRatio > 1.0;
    if (!background.isValid() && !enlarge) {
        return picture;
    }
    if (background.isValid()) {
        image = WithoutBackground(image, background);
        if (surface.isValid() && surface.rgba() != background.rgba()) {
            InkMarks(image, background, ink);
        }
    }
    if (enlarge) {
        image = Enlarged(image, devicePixelRatio);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap ShownPicture(const QPixmap& picture, qreal devicePixelRatio) {
    return Shown(picture, QColor(), QColor(), devicePixelRatio);
}

QPixmap ShownPictureOn(const QPixmap& picture, const QColor& surface, const QColor& ink,
                       qreal devicePixelRatio) {
    return Shown(picture, surface, ink, devicePixelRatio);
}
