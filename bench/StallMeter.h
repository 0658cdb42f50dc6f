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
// clock on the wall, less the time it waited for a processor, and the most processor time it
// used between two turns (its own work, whatever the machine's load).
class StallMeter {
public:
    StallMeter() {
        tick_.setInterval(0);
        QObject::connect(&tick_, &QTimer::timeout, [this] { turn(); });
    }
    void start() {
        longest_ = 0;
        longestOwn_ = 0;
        longestBusy_ = 0;
        last_ = std::chrono::steady_clock::now();
        lastQueued_ = queuedMillis();
        lastBusy_ = busyMillis();
        tick_.start();
    }
    double stop() {
        turn();
        tick_.stop();
        return longest_;
    }
    double longestOwn() const { return longestOwn_; }
    double longestBusy() const { return longestBusy_; }

private:
    void turn() {
        const auto now = std::chrono::steady_clock::now();
        const double queued = queuedMillis();
        const double busy = busyMillis();
        const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
        longest_ = std::max(longest_, gap);
        longestOwn_ = std::max(longestOwn_, gap - (queued - lastQueued_));
        longestBusy_ = std::max(longestBusy_, busy - lastBusy_);
        last_ = now;
        lastQueued_ = queued;
        lastBusy_ = busy;
    }
    QTimer tick_;
    std::chrono::steady_clock::time_point last_;
    double lastQueued_ = 0;
    double lastBusy_ = 0;
    double longest_ = 0;
    double longestOwn_ = 0;
    double longestBusy_ = 0;
};
