/*
 * Every timer registers in one shared controlled clock. In real time its QTimer drives the ticks.
 * Under the controlled clock the QTimers are stopped and advanceClock fires the due timers in
 * order. Ticks reach the callback only while running_ is set.
 */
#include "platform/RepeatingTimer.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <cmath>

namespace {
struct ControlledClock {
    bool controlled = false;
    double now = 0;
    QList<QPointer<RepeatingTimer>> timers;
};

ControlledClock& controlledClock() {
    static ControlledClock value;
    return value;
}
}  // namespace

RepeatingTimer::RepeatingTimer(double intervalSeconds, std::function<void()> tick, QObject* parent)
    : QObject(parent), interval_(intervalSeconds), tick_(std::move(tick)) {
    // The interval is rounded to whole milliseconds, e.g. 0.25 s becomes 250 and 1.0004 s becomes
    // 1000.
    timer_.setInterval(int(std::lround(intervalSeconds * 1000)));
    connect(&timer_, &QTimer::timeout, this, &RepeatingTimer::tick);
    controlledClock().timers.append(this);
}

RepeatingTimer::~RepeatingTimer() {
    controlledClock().timers.removeAll(this);
}

void RepeatingTimer::fireNowAndRepeat() {
    running_ = true;
    // The first controlled due time is one interval after now; the immediate tick below stands for
    // the one at now.
    nextDue_ = controlledClock().now + interval_;
    if (!controlledClock().controlled) timer_.start();
    tick();
}

void RepeatingTimer::pause() {
    running_ = false;
    timer_.stop();
}

void RepeatingTimer::tick() {
    if (running_ && tick_) tick_();
}

bool RepeatingTimer::clockControlled() {
    return controlledClock().controlled;
}

void RepeatingTimer::setClockControlled(bool controlled) {
    controlledClock().controlled = controlled;
    controlledClock().now = 0;
    // Controlling the clock stops each QTimer and resets now to 0. Releasing it restarts none, so
    // a timer ticks in real time again only after fireNowAndRepeat.
    for (const QPointer<RepeatingTimer>& timer : controlledClock().timers)
        if (timer && controlled) timer->timer_.stop();
}

void RepeatingTimer::advanceClock(double seconds) {
    ControlledClock& c = controlledClock();
    const double end = c.now + seconds;
    for (;;) {
        // The running timer due first, within the step.
        RepeatingTimer* next = nullptr;
        for (const QPointer<RepeatingTimer>& timer : c.timers)
            if (timer && timer->running_ && timer->nextDue_ <= end &&
                (!next || timer->nextDue_ < next->nextDue_))
                next = timer;
        if (!next) break;
        c.now = next->nextDue_;
        // Example: interval 1, due at 1, advancing by 2.5 ticks at 1 and at 2, then leaves
        // nextDue_ at 3 and now at 2.5. On equal due times the earlier timer in the list goes
        // first.
        next->nextDue_ += next->interval_;
        next->tick();
    }
    c.now = end;
}

double RepeatingTimer::monotonicSeconds() {
    if (controlledClock().controlled) return controlledClock().now;
    // The real clock starts at the first call, so real-time values count seconds since then.
    static QElapsedTimer elapsed = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return double(elapsed.nsecsElapsed()) / 1e9;
}
