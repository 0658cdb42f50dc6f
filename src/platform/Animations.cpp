#include "platform/Animations.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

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

void animate(QObject* target, const QByteArray& property, const QVariant& to, int durationMs,
             std::function<void()> completion) {
    if (!target) return;
    if (!enabled() || durationMs <= 0) {
        target->setProperty(property.constData(), to);
        if (completion) completion();
        return;
    }
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(durationMs);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, target, [completion] {
        if (completion) completion();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void after(QObject* context, int delayMs, std::function<void()> action) {
    if (!context || !action) return;
    if (!enabled()) {
        action();
        return;
    }
    QTimer::singleShot(delayMs, context, std::move(action));
}
}  // namespace Animations
