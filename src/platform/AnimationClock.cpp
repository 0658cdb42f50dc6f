/*
 * Drives animations and delayed actions from a hand-moved time instead of the real time. The
 * constructor puts the clock in a process-wide slot that Animations reads through installed().
 * run() starts each animation paused and records when it began, and runAfter() queues an action
 * with its due time and an order number. advanceBy() steps now_ from event to event, setting each
 * animation's current time and running the delays due at each step. The destructor uninstalls the
 * clock and resumes whatever is still running.
 */
#include "platform/AnimationClock.h"

#include <QAbstractAnimation>
#include <algorithm>

namespace {
AnimationClock*& currentClock() {
    static AnimationClock* value = nullptr;
    return value;
}
}  // namespace

AnimationClock::AnimationClock() {
    currentClock() = this;
}

AnimationClock::~AnimationClock() {
    // Clears the slot only if no later clock has replaced this one.
    if (currentClock() == this) currentClock() = nullptr;
    // What is still running goes on in the real time.
    for (const Running& running : std::as_const(animations_))
        if (running.animation) running.animation->resume();
}

AnimationClock* AnimationClock::installed() {
    return currentClock();
}

void AnimationClock::run(QAbstractAnimation* animation) {
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // Paused, it takes no ticks of the real time; the clock sets its time.
    animation->pause();
    animations_.append({animation, now_});
}

void AnimationClock::runAfter(QObject* context, int ms, std::function<void()> action) {
    // A negative delay counts as zero. The order number keeps delays that fall due at the same
    // moment in the order they were asked for.
    delays_.append({now_ + std::max(0, ms), nextOrder_++, context, std::move(action)});
}

void AnimationClock::advanceBy(int ms) {
    const qint64 end = now_ + std::max(0, ms);
    // Delays that are already due, such as those added with zero delay, run before time moves,
    // even when ms is zero.
    runDueDelays();
    while (now_ < end) {
        // Steps straight to the next end or due time rather than one millisecond at a time.
        // Advancing by 100 with a 30 ms animation started at 0 stops at 30 and then at 100.
        now_ = nextEvent(end);
        moveAnimations();
        runDueDelays();
    }
}

qint64 AnimationClock::nextEvent(qint64 end) const {
    qint64 next = end;
    for (const Running& running : animations_)
        if (running.animation)
            next = std::min(next, running.start + running.animation->totalDuration());
    for (const Delay& delay : delays_) next = std::min(next, delay.due);
    // The floor of now_ + 1 keeps the loop moving when an animation has already ended or a delay
    // is overdue.
    return std::max(next, now_ + 1);
}

void AnimationClock::moveAnimations() {
    // Completions may start animations; those begin at this moment and move from the next.
    const QList<Running> moving = animations_;
    for (const Running& running : moving) {
        if (!running.animation) continue;
        const int time =
            int(std::min<qint64>(now_ - running.start, running.animation->totalDuration()));
        running.animation->setCurrentTime(time);
    }
    // Entries whose animation was deleted, or was stopped by that last step, leave the list.
    animations_.removeIf([](const Running& running) {
        return !running.animation || running.animation->state() == QAbstractAnimation::Stopped;
    });
}

void AnimationClock::runDueDelays() {
    for (;;) {
        auto due = delays_.end();
        // Picks the earliest due delay, with ties broken by order. Searching again after each
        // action picks up delays that the action itself added for the same moment.
        for (auto it = delays_.begin(); it != delays_.end(); ++it)
            if (it->due <= now_ && (due == delays_.end() || it->due < due->due ||
                                    (it->due == due->due && it->order < due->order)))
                due = it;
        if (due == delays_.end()) return;
        const Delay delay = *due;
        delays_.erase(due);
        // A delay whose context was destroyed is dropped without running.
        if (delay.context && delay.action) delay.action();
    }
}
