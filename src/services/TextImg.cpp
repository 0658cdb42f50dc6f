#include "services/TextImg.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>

#include "services/ColorHex.h"
#include "services/Fonts.h"

namespace textImg {
QImage imageWithText(const QString& text) {
    static const QStringList colours{"#F6BF26", "#3BC2B5", "#5EC9F6", "#78C06E", "#A1887E"};
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(colorHex::colorWithHexString(
        colours.at(QRandomGenerator::global()->bounded(int(colours.size())))));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    painter.setFont(Fonts::systemFont(50));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QString firstCharacter(const QString& text) {
    if (text.isEmpty()) return QString();
    const int length =
        text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(length);
}
}  // namespace textImg
