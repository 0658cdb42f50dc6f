#pragma once
#include <QByteArray>
#include <QEasingCurve>
#include <QVariant>
#include <functional>

class QObject;

// Property animations of views. Tests switch animations off, which makes every
// animation jump to its end value and run its completion at once; a test that checks
// timing keeps them on and moves an `AnimationClock` by hand.
namespace Animations {
bool enabled();
void setEnabled(bool enabled);
// The platform's ease-in curve: slow at the start, full speed at the end.
QEasingCurve easeIn();
// Animates `property` of `target` to `to` over `durationMs` along `curve`; `completion`
// runs at the end (not at all when the target is destroyed first).
void animate(QObject* target, const QByteArray& property, const QVariant& to, int durationMs,
             const std::function<void()>& completion = {},
             const QEasingCurve& curve = QEasingCurve::Linear);
// Runs `action` after `delayMs` while `context` lives (at once when animations are off and
// the delay belongs to an animation).
void after(QObject* context, int delayMs, std::function<void()> action);
}  // namespace Animations
