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
// clock on the wall; the same less the time that was not the program's own (its own time,
// whether it works or waits on a lock or a pool of its own); and the most processor time it used
// between two turns. Not the program's own: the time the thread waited for a processor, and, in
// a frame in which it never went to sleep of its own accord, anything its longest gap took
// beyond its own processor time. The kernel's count of the waits for a processor (/proc's
// schedstat) misses some: a thread taken off its processor for milliseconds may show no wait at
// all, and a thread that never slept was either running or kept from running. The wait and the
// sleeps are read once a frame (16.7 ms), not at every turn of the loop: a frame's wait counts
// against its longest gap, so the own figure errs low by at most the wait in the rest of that
// frame.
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
        frameSleeps_ = voluntarySwitches();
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
        if (gap > longestInFrame_) {
            longestInFrame_ = gap;
            busyInLongest_ = busy - lastBusy_;
        }
        longestBusy_ = std::max(longestBusy_, busy - lastBusy_);
        last_ = now;
        lastBusy_ = busy;
        if (!last && now - frameStart_ < kFrame) return;
        const double queued = queuedMillis();
        const long sleeps = voluntarySwitches();
        const double own =
            sleeps == frameSleeps_
                ? busyInLongest_
                : std::max(busyInLongest_, longestInFrame_ - (queued - frameQueued_));
        longestOwn_ = std::max(longestOwn_, own);
        frameStart_ = now;
        frameQueued_ = queued;
        frameSleeps_ = sleeps;
        longestInFrame_ = 0;
        busyInLongest_ = 0;
    }
    QTimer tick_;
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::time_point frameStart_;
    double frameQueued_ = 0;
    long frameSleeps_ = 0;
    double longestInFrame_ = 0;
    double busyInLongest_ = 0;
    double lastBusy_ = 0;
    double longest_ = 0;
    double longestOwn_ = 0;
    double longestBusy_ = 0;
};
