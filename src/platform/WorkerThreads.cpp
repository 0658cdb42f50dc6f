/*
 * Creates thread pools on the heap and passes each to waitAtQuit: workerThreads builds one shared
 * pool on its first call, and newSingleThread builds a new one-thread pool on every call.
 */
#include "platform/WorkerThreads.h"

#include <QThreadPool>

#include "platform/WaitAtQuit.h"

QThreadPool* workerThreads() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool();
        waitAtQuit(threads);
        return threads;
    }();
    return pool;
}

QThreadPool* newSingleThread() {
    auto* thread = new QThreadPool();
    thread->setMaxThreadCount(1);
    waitAtQuit(thread);
    return thread;
}
