// Turns the program's icon pictures into C++ arrays of ARGB32 pixels while the program is built,
// so that the program shows its icon without decoding a single PNG at start.
//
// Usage: icon_pixels OUTPUT.cpp ICON.png...
//        icon_pixels OUTPUT.ico ICON.png...
// Each picture must be square; its side is its size, and the sizes keep the order given, which
// is the order in which the window system receives them. Writes OUTPUT whole or not at all, and
// ends with 1 and a message on standard error if a picture cannot be read. An .ico output is the
// Windows icon file for the executable's resources: the PNGs go into it unchanged, as Windows
// reads them at every size.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPixelsPerLine = 8;

// Qt keeps an icon's pixmap with premultiplied alpha and hands the window system its pixels
// unpremultiplied again. Half-transparent pixels lose a little on that way, so the arrays hold
// them as they come back: exactly what the window system received when the PNGs were decoded at
// start, which the program can now hand on without any conversion.
QImage AsTheWindowSystemGetsIt(const QImage& decoded) {
    return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .convertToFormat(QImage::Format_ARGB32);
}

std::string PixelArray(const QImage& image) {
    std::string text = "const std::uint32_t kPixels" + std::to_string(image.width()) + "[] = {";
    char hex[16];
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            text += column++ % kPixelsPerLine == 0 ? "\n    " : " ";
            std::snprintf(hex, sizeof hex, "0x%08x,", static_cast<unsigned>(line[x]));
            text += hex;
        }
    }
    return text + "\n};\n\n";
}

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xffu);
    }
}

// The icon directory (6 bytes), one 16-byte entry per picture, then the PNG files themselves.
std::string IconFile(const std::vector<std::pair<int, QByteArray>>& pictures) {
    std::string bytes;
    AppendLittleEndian(bytes, 0, 2);  // reserved
    AppendLittleEndian(bytes, 1, 2);  // an icon, not a cursor
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(pictures.size()), 2);
    auto offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (const auto& [side, png] : pictures) {
        const auto sideByte = static_cast<std::uint32_t>(side >= 256 ? 0 : side);  // 0 is 256
        AppendLittleEndian(bytes, sideByte, 1);
        AppendLittleEndian(bytes, sideByte, 1);
        AppendLittleEndian(bytes, 0, 1);   // no palette
        AppendLittleEndian(bytes, 0, 1);   // reserved
        AppendLittleEndian(bytes, 1, 2);   // planes
        AppendLittleEndian(bytes, 32, 2);  // bits per pixel
        AppendLittleEndian(bytes, static_cast<std::uint32_t>(png.size()), 4);
        AppendLittleEndian(bytes, offset, 4);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (const auto& picture : pictures) {
        bytes.append(picture.second.constData(), static_cast<std::size_t>(picture.second.size()));
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pixels OUTPUT.cpp ICON.png...\n");
        return 2;
    }
    const bool iconFile = QString::fromLocal8Bit(argv[1]).endsWith(QLatin1String(".ico"));
    std::vector<std::pair<int, QByteArray>> pngs;
    std::string arrays;
    std::string table;
    for (int i = 2; i < argc; ++i) {
        const QImage decoded(QString::fromLocal8Bit(argv[i]), "png");
        if (decoded.isNull() || decoded.width() != decoded.height()) {
            std::fprintf(stderr, "icon_pixels: %s is no square PNG picture\n", argv[i]);
            return 1;
        }
        if (iconFile) {
            QFile png(QString::fromLocal8Bit(argv[i]));
            if (!png.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[i]);
                return 1;
            }
            pngs.emplace_back(decoded.width(), png.readAll());
            continue;
        }
        const QImage image = AsTheWindowSystemGetsIt(decoded);
        const std::string size = std::to_string(image.width());
        arrays += PixelArray(image);
        table.append("    {").append(size).append(", kPixels").append(size).append("},\n");
    }
    const std::string source =
        iconFile
            ? IconFile(pngs)
            : "// Made by tools/icon_pixels from the icon pictures while the program was built.\n"
              "#include \"app/program_icon_pixels.h\"\n\n"
              "namespace {\n\n" +
                  arrays + "const IconPixels kAllSizes[] = {\n" + table +
                  "};\n\n"
                  "}  // namespace\n\n"
                  "const std::span<const IconPixels> kProgramIconPixels(kAllSizes);\n";

    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) ||
        output.write(source.data(), static_cast<qint64>(source.size())) !=
            static_cast<qint64>(source.size()) ||
        !output.commit()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
