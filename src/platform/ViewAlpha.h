#pragma once
#include <QtGlobal>

class QWidget;

// A view's alpha: how opaque it and everything in it is drawn, from 0 to 1.
namespace ViewAlpha {
// Values outside 0 .. 1 are brought inside.
void setAlpha(QWidget* view, qreal alpha);
// 1 for a view whose alpha was never set.
qreal alpha(const QWidget* view);
}  // namespace ViewAlpha
