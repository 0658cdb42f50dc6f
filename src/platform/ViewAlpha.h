#pragma once
#include <QtGlobal>

class QWidget;

// A view's alpha: how opaque it and everything in it is drawn, from 0 to 1.
namespace ViewAlpha {
// Values outside 0 .. 1 are brought inside. A view under 0.01 lets touches through to what
// lies beneath it, as a hidden one does; above that it takes them again.
void setAlpha(QWidget* view, qreal alpha);
// 1 for a view whose alpha was never set.
qreal alpha(const QWidget* view);
}  // namespace ViewAlpha
