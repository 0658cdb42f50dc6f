/*
 * Turns hex colour texts into colours, compares colours by their RGB values and draws a text on a
 * square of a randomly chosen colour.
 */
#include "services/ColorHex.h"

#include <QPainter>
#include <QRandomGenerator>
#include <iterator>

#include "services/Look.h"

namespace {
// Reads the leading hex digits of a pair, as a scanner would; no digit gives 0.
int scanHex(const QString& pair) {
    int value = 0;
    for (QChar c : pair) {
        const int digit = QString(c).toInt(nullptr, 16);
        // Only digits and upper-case A to F count, which the caller's upper-casing provides. For
        // example, "3G" stops at G and gives 3.
        const bool isHex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (!isHex) break;
        value = value * 16 + digit;
    }
    return value;
}
}  // namespace

namespace colorHex {
QColor colorWithHexString(const QString& text, double alpha) {
    QString s = text.trimmed().toUpper();
    // This length is checked before the prefix is removed, and the rest must then be exactly six
    // characters: "#FFF" and "0X12345" both give the clear colour.
    if (s.size() < 6) return QColor(0, 0, 0, 0);
    if (s.startsWith("0X")) s = s.mid(2);
    if (s.startsWith('#')) s = s.mid(1);
    if (s.size() != 6) return QColor(0, 0, 0, 0);
    QColor color(scanHex(s.mid(0, 2)), scanHex(s.mid(2, 2)), scanHex(s.mid(4, 2)));
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}
}  // namespace colorHex

namespace colorEqualable {
bool isEqualToColor(const QColor& a, const QColor& b) {
    const QColor ra = a.toRgb();
    const QColor rb = b.toRgb();
    // Both colours are converted to RGB first, so a grey equals the RGB colour with the same
    // channels.
    return ra.rgba64() == rb.rgba64();
}
}  // namespace colorEqualable

namespace imageTextImg {
QImage imageWithText(const QString& text) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(colorHex::colorWithHexString(
        look::kTextPictureColours[QRandomGenerator::global()->generate() %
                                  std::size(look::kTextPictureColours)]));
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(look::kTextPictureFontSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect measured =
        painter.boundingRect(QRect(0, 0, 100, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text);
    const int h = measured.height();
    painter.setClipRect(QRect(0, 0, 100, 100));
    painter.drawText(QRect(0, (100 - h) / 2, 100, h), Qt::AlignHCenter | Qt::TextWordWrap, text);
    return image;
}
}  // namespace imageTextImg
