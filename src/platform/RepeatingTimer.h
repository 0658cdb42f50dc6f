#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

// A timer that runs its tick every `interval` seconds while started; paused when made.
// Tests put every such timer on a controlled clock and move it on by hand, so countdowns
// of seconds are tested without waiting.
class RepeatingTimer : public QObject {
    Q_OBJECT
public:
    RepeatingTimer(double intervalSeconds, std::function<void()> tick, QObject* parent = nullptr);
    ~RepeatingTimer() override;

    // Ticks at once, then every interval.
    void fireNowAndRepeat();
    // No tick until the next fireNowAndRepeat.
    void pause();
    bool isRunning() const { return running_; }

    // Whether timers follow the controlled clock instead of real time (tests).
    static bool clockControlled();
    static void setClockControlled(bool controlled);
    // Moves the controlled clock on; every running timer ticks once per interval passed.
    static void advanceClock(double seconds);
    // Seconds on a monotonic clock: the controlled one while tests hold it, else real time.
    static double monotonicSeconds();

private:
    void tick();
    double interval_;
    std::function<void()> tick_;
    QTimer timer_;
    bool running_ = false;
    double nextDue_ = 0;  // on the controlled clock
};
