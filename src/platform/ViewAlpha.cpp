#include "platform/ViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>
#include <algorithm>

namespace ViewAlpha {
void setAlpha(QWidget* view, qreal alpha) {
    if (!view) return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::clamp<qreal>(alpha, 0.0, 1.0));
}

qreal alpha(const QWidget* view) {
    auto* effect = view ? qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}
}  // namespace ViewAlpha
