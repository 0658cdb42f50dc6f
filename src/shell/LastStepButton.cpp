/*
 * Paints the button itself, with the icon in a fixed rectangle at the left and the title to its
 * right. Both rectangles are computed from the widget's whole rect.
 */
#include "shell/LastStepButton.h"

#include <QPainter>

LastStepButton::LastStepButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QRect LastStepButton::imageRectForContentRect(const QRect& contentRect) const {
    // For a 44-high rect the image spans y 12 to 32, since 44/2 − 10 = 12.
    return QRect(0, contentRect.height() / 2 - 10, 11, 20);
}

QRect LastStepButton::titleRectForContentRect(const QRect& contentRect) const {
    // The title starts 15 points in, which leaves 4 points of space after the 11-wide image.
    return QRect(15, 0, contentRect.width() - 15, contentRect.height());
}

void LastStepButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect content = rect();
    const QRect imageRect = imageRectForContentRect(content);
    if (!icon().isNull()) icon().paint(&painter, imageRect);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(titleRectForContentRect(content), Qt::AlignLeft | Qt::AlignVCenter, text());
}
