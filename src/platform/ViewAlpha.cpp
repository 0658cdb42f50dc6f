#include "platform/ViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>
#include <algorithm>

namespace {
constexpr qreal kTouchableAlpha = 0.01;
// Marks the views whose touches this file turned off, so that it never turns on those of a
// view that lets touches through for another reason.
constexpr const char* kPassesTouches = "viewAlphaPassesTouches";

void followAlphaWithTouches(QWidget* view, qreal alpha) {
    const bool passes = alpha < kTouchableAlpha;
    if (passes && !view->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        view->setProperty(kPassesTouches, true);
    } else if (!passes && view->property(kPassesTouches).toBool()) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        view->setProperty(kPassesTouches, false);
    }
}
}  // namespace

namespace ViewAlpha {
void setAlpha(QWidget* view, qreal alpha) {
    if (!view) return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    const qreal clamped = std::clamp<qreal>(alpha, 0.0, 1.0);
    effect->setOpacity(clamped);
    followAlphaWithTouches(view, clamped);
}

qreal alpha(const QWidget* view) {
    auto* effect = view ? qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}
}  // namespace ViewAlpha
