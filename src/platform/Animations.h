#pragma once
#include <QByteArray>
#include <QVariant>
#include <functional>

class QObject;

// Property animations of views. Tests switch animations off, which makes every
// animation jump to its end value and run its completion at once.
namespace Animations {
bool enabled();
void setEnabled(bool enabled);
// Animates `property` of `target` to `to` over `durationMs`; `completion` runs at the end
// (not at all when the target is destroyed first).
void animate(QObject* target, const QByteArray& property, const QVariant& to, int durationMs,
             std::function<void()> completion = {});
// Runs `action` after `delayMs` while `context` lives (at once when animations are off and
// the delay belongs to an animation).
void after(QObject* context, int delayMs, std::function<void()> action);
}  // namespace Animations
