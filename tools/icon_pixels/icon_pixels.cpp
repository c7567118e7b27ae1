// Turns the program's icon pictures into C++ arrays of ARGB32 pixels while the program is built,
// so that the program shows its icon without decoding a single PNG at start.
//
// Usage: icon_pixels OUTPUT.cpp ICON.png...
// Each picture must be square; its side is its size, and the sizes keep the order given, which
// is the order in which the window system receives them. Writes OUTPUT.cpp whole or not at all,
// and ends with 1 and a message on standard error if a picture cannot be read.
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pixels OUTPUT.cpp ICON.png...\n");
        return 2;
    }
    std::string arrays;
    std::string table;
    for (int i = 2; i < argc; ++i) {
        const QImage decoded(QString::fromLocal8Bit(argv[i]), "png");
        if (decoded.isNull() || decoded.width() != decoded.height()) {
            std::fprintf(stderr, "icon_pixels: %s is no square PNG picture\n", argv[i]);
            return 1;
        }
        const QImage image = AsTheWindowSystemGetsIt(decoded);
        const std::string size = std::to_string(image.width());
        arrays += PixelArray(image);
        table.append("    {").append(size).append(", kPixels").append(size).append("},\n");
    }
    const std::string source =
        "// Made by tools/icon_pixels from the icon pictures while the program was built.\n"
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
