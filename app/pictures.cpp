#include "app/pictures.h"

#include <QBuffer>
#include <QImageReader>

#include "files/picture_file.h"

namespace {

// Decodes with Qt's BMP reader alone: the format is fixed and never guessed from the content, so
// a file with a .bmp name but other bytes loads no other reader and stays an empty picture.
QPixmap LoadBmp(const char* path) {
    std::string bytes;
    if (!ReadPictureFile(path, bytes) || !IsWholeBmp(bytes)) {
        return {};
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return QPixmap::fromImage(reader.read());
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

QPixmap PictureOn(const QPixmap& picture, const QColor& face, qreal devicePixelRatio) {
    if (picture.isNull()) {
        return picture;
    }
    QImage image = picture.toImage();
    const QColor background = BackgroundColour(image);
    const bool recolour = background.isValid() && background.rgba() != face.rgba();
    const bool enlarge = devicePixelRatio > 1.0;
    if (!recolour && !enlarge) {
        return picture;
    }
    if (recolour) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb from = background.rgba();
        const QRgb to = face.rgba();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == from) {
                    line[x] = to;
                }
            }
        }
    }
    if (enlarge) {
        image = image.scaled(qRound(image.width() * devicePixelRatio),
                             qRound(image.height() * devicePixelRatio), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
        image.setDevicePixelRatio(devicePixelRatio);
    }
    return QPixmap::fromImage(image);
}
