#include "platform/AnimationClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {
AnimationClock*& current() {
    static AnimationClock* value = nullptr;
    return value;
}
}  // namespace

AnimationClock::AnimationClock(QObject* parent) : QAnimationDriver(parent) {
    install();
    current() = this;
}

AnimationClock::~AnimationClock() {
    if (current() == this) current() = nullptr;
    uninstall();
}

AnimationClock* AnimationClock::installed() {
    return current();
}

void AnimationClock::advanceBy(int ms) {
    // An animation started since the last step is handed to the animation timer through
    // a queued call; deliver it so that the animation counts this step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const qint64 end = now_ + std::max(0, ms);
    // Delays fall due in between; each runs at its own time, with animations moved there.
    for (;;) {
        runDueDelays();
        const auto next =
            std::min_element(delays_.cbegin(), delays_.cend(),
                             [](const Delay& a, const Delay& b) { return a.due < b.due; });
        const qint64 stop = next != delays_.cend() && next->due < end ? next->due : end;
        now_ = stop;
        advanceAnimation();
        if (stop == end) break;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    runDueDelays();
}

void AnimationClock::runAfter(QObject* context, int ms, std::function<void()> action) {
    delays_.append({now_ + std::max(0, ms), nextOrder_++, context, std::move(action)});
}

void AnimationClock::runDueDelays() {
    for (;;) {
        auto due = delays_.end();
        for (auto it = delays_.begin(); it != delays_.end(); ++it)
            if (it->due <= now_ && (due == delays_.end() || it->due < due->due ||
                                    (it->due == due->due && it->order < due->order)))
                due = it;
        if (due == delays_.end()) return;
        const Delay delay = *due;
        delays_.erase(due);
        if (delay.context && delay.action) delay.action();
    }
}
