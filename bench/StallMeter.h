#pragma once
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>

#include "ProcessorWait.h"

// The processor time the calling thread has used, in milliseconds.
inline double busyMillis() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// The longest time the GUI thread goes without turning its event loop while it runs, on the
// clock on the wall; the same less the time it waited for a processor (its own time, whether
// it works or waits on a lock or a pool of its own); and the most processor time it used
// between two turns. The wait is read from /proc once a frame (16.7 ms), not at every turn
// of the loop: a frame's wait counts against its longest gap, so the own figure errs low by
// at most the wait in the rest of that frame.
class StallMeter {
public:
    StallMeter() {
        tick_.setInterval(0);
        QObject::connect(&tick_, &QTimer::timeout, [this] { turn(false); });
    }
    void start() {
        longest_ = 0;
        longestOwn_ = 0;
        longestBusy_ = 0;
        longestInFrame_ = 0;
        last_ = std::chrono::steady_clock::now();
        frameStart_ = last_;
        frameQueued_ = queuedMillis();
        lastBusy_ = busyMillis();
        tick_.start();
    }
    double stop() {
        turn(true);
        tick_.stop();
        return longest_;
    }
    double longestOwn() const { return longestOwn_; }
    double longestBusy() const { return longestBusy_; }

private:
    static constexpr std::chrono::microseconds kFrame{16667};

    void turn(bool last) {
        const auto now = std::chrono::steady_clock::now();
        const double busy = busyMillis();
        const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
        longest_ = std::max(longest_, gap);
        longestInFrame_ = std::max(longestInFrame_, gap);
        longestBusy_ = std::max(longestBusy_, busy - lastBusy_);
        last_ = now;
        lastBusy_ = busy;
        if (!last && now - frameStart_ < kFrame) return;
        const double queued = queuedMillis();
        longestOwn_ = std::max(longestOwn_, longestInFrame_ - (queued - frameQueued_));
        frameStart_ = now;
        frameQueued_ = queued;
        longestInFrame_ = 0;
    }
    QTimer tick_;
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::time_point frameStart_;
    double frameQueued_ = 0;
    double longestInFrame_ = 0;
    double lastBusy_ = 0;
    double longest_ = 0;
    double longestOwn_ = 0;
    double longestBusy_ = 0;
};
