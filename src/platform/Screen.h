#pragma once
#include <QRect>
#include <QSize>

// The main screen in points: 375 x 667 unless VANTIRO_SCREEN=WxH says otherwise.
namespace Screen {
QSize size();
inline int width() {
    return size().width();
}
inline int height() {
    return size().height();
}
// The smallest screen (320 x 480), on which screens lay out tighter.
inline bool isCompact() {
    return height() == 480;
}
inline QRect bounds() {
    return QRect(QPoint(0, 0), size());
}
// Sets the size for this process (tests lay out screens at several sizes).
void setSize(const QSize& size);
}  // namespace Screen
