#pragma once
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>
#include <type_traits>
#include <utility>

#include "platform/WorkerThreads.h"

// Runs `work` on a thread of `pool` and hands its result to `then` on the GUI thread, unless
// `owner` is gone by then: long work (decoding or drawing a large picture) that must not stall
// the screen. `work` gets only values, never the owner.
template <class Work, class Then>
void runOnWorker(QObject* owner, QThreadPool* pool, Work work, Then then) {
    using Result = std::invoke_result_t<Work>;
    auto* watcher = new QFutureWatcher<Result>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                     [watcher, then = std::move(then)]() mutable {
                         watcher->deleteLater();
                         then(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(pool, std::move(work)));
}

// The same on one of the app's worker threads.
template <class Work, class Then>
void runOnWorker(QObject* owner, Work work, Then then) {
    runOnWorker(owner, workerThreads(), std::move(work), std::move(then));
}
