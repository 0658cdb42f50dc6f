// Draws an SVG picture into a PNG file at its own size, with the app's font, so that the
// full-screen pictures the first screens show are decoded rather than drawn at start. A
// ".pixels" file keeps the drawn pixels as they are (RawPicture), which a first frame shows
// without loading an image decoder.
//   vantiro-rasterize <picture.svg> <picture.png|picture.pixels>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

#include "platform/RawPicture.h"

namespace {
bool isOpaque(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // Needs no display: the picture is drawn into memory.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantiro-rasterize <picture.svg> <picture.png|.pixels>\n");
        return 2;
    }
    // The font the app sets for every text, which the pictures' texts use too.
    QGuiApplication::setFont(QFont("WenQuanYi Micro Hei"));
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // Without an alpha channel the file is smaller and decodes straight into a pixmap.
    if (isOpaque(picture)) picture = picture.convertToFormat(QImage::Format_RGB32);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const bool raw = target.endsWith(QLatin1Char('.') + RawPicture::kSuffix);
    if (raw && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool written = raw ? RawPicture::write(picture, target) : picture.save(target, "PNG");
    if (!written) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
