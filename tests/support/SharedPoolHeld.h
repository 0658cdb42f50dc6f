#pragma once
#include <QSemaphore>
#include <QThreadPool>
#include <memory>

// Keeps every thread of Qt's shared pool busy while it lives, as the GUI thread does for a
// moment when it hands the pool the parts of a large fill; `held()` tells whether all of them
// took their turn within the time-out.
class SharedPoolHeld {
public:
    SharedPoolHeld() {
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int i = 0; i < threads_; ++i)
            pool->start([started = started_, release = release_] {
                started->release();
                release->acquire();
            });
        held_ = started_->tryAcquire(threads_, kTimeoutMs);
    }
    ~SharedPoolHeld() { release_->release(threads_); }
    SharedPoolHeld(const SharedPoolHeld&) = delete;
    SharedPoolHeld& operator=(const SharedPoolHeld&) = delete;
    bool held() const { return held_; }

private:
    static constexpr int kTimeoutMs = 10000;
    const int threads_ = QThreadPool::globalInstance()->maxThreadCount();
    std::shared_ptr<QSemaphore> started_ = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> release_ = std::make_shared<QSemaphore>();
    bool held_ = false;
};
