/*
 * Draws text onto a randomly coloured square image, and cuts the first whole character off a text.
 */
#include "services/TextImg.h"

#include <QPainter>
#include <QRandomGenerator>
#include <iterator>

#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace textImg {
QImage imageWithText(const QString& text) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // bounded(n) gives 0 to n - 1, so every colour in the table can be picked and no index falls
    // past its end.
    image.fill(
        colorHex::colorWithHexString(look::kTextPictureColours[QRandomGenerator::global()->bounded(
            int(std::size(look::kTextPictureColours)))]));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    painter.setFont(Fonts::systemFont(look::kTextPictureFontSize));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QString firstCharacter(const QString& text) {
    if (text.isEmpty()) return QString();
    // "😀a" has a surrogate pair first, so length is 2; "a😀" gives 1.
    const int length =
        text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(length);
}
}  // namespace textImg
