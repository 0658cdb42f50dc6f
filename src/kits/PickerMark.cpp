/*
 * Paints the picker's round mark: an outlined disc, shaded when the label's text is empty and
 * green otherwise. A white ring is drawn inside the disc, and any text is centred in a 13-pixel
 * font.
 */
#include "kits/PickerMark.h"

#include <QPainter>

namespace {
const QColor kOutline(0, 0, 0, 110);
const QColor kShade(0, 0, 0, 60);
const QColor kChosen(0x1A, 0xAD, 0x19);
constexpr qreal kRing = 2;
}  // namespace

PickerMark::PickerMark(QWidget* parent) : Label(parent) {
    setObjectName(QStringLiteral("mark"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void PickerMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline inside the widget instead of clipped at its
    // edge.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(text().isEmpty() ? kShade : kChosen);
    painter.drawEllipse(disc);
    const qreal inset = 0.5 + kRing / 2;
    painter.setPen(QPen(Qt::white, kRing));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    if (text().isEmpty()) return;
    QFont number = font();
    number.setPixelSize(13);
    painter.setFont(number);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
