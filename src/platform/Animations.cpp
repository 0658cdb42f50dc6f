/*
 * Decides, for each animation and delayed action, whether it jumps to its end at once, runs on an
 * installed AnimationClock, or runs on the real time through Qt's animations and single-shot
 * timers. The switch starts off when VANTIRO_NO_ANIMATIONS is set to a non-empty value, and
 * setEnabled() can change it at any time.
 */
#include "platform/Animations.h"

#include <QPointF>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

#include "platform/AnimationClock.h"

namespace {
bool& flag() {
    static bool value = qEnvironmentVariableIsEmpty("VANTIRO_NO_ANIMATIONS");
    return value;
}
}  // namespace

namespace Animations {
bool enabled() {
    return flag();
}
void setEnabled(bool enabled) {
    flag() = enabled;
}

QEasingCurve easeIn() {
    // The control points of the phone platform's ease-in timing function.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void animate(QObject* target, const QByteArray& property, const QVariant& to, int durationMs,
             const std::function<void()>& completion, const QEasingCurve& curve) {
    if (!target) return;
    // With animations off, or with a duration of zero or less, the property is set and the
    // completion runs before animate returns.
    if (!enabled() || durationMs <= 0) {
        target->setProperty(property.constData(), to);
        if (completion) completion();
        return;
    }
    // The animation is parented to the target, so it goes with it. The finished connection uses
    // the target as its context, so the completion never runs after the target is destroyed.
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(durationMs);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QPropertyAnimation::finished, target, [completion] {
        if (completion) completion();
    });
    // Under a clock, the clock starts the animation and sets its time, so it must not also be
    // started here.
    if (AnimationClock* clock = AnimationClock::installed()) {
        clock->run(animation);
        return;
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void after(QObject* context, int delayMs, std::function<void()> action) {
    if (!context || !action) return;
    // Only the enabled switch decides this, so with animations off every action runs at once,
    // whatever its delay.
    if (!enabled()) {
        action();
        return;
    }
    if (AnimationClock* clock = AnimationClock::installed()) {
        clock->runAfter(context, delayMs, std::move(action));
        return;
    }
    QTimer::singleShot(delayMs, context, std::move(action));
}
}  // namespace Animations
