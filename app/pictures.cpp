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
