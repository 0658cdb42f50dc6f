#include "platform/WaitAtQuit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>

#include "platform/LogCategories.h"

namespace {
// The quit as the GUI thread goes through it; the stop is read by workers too.
struct QuitState {
    std::stop_source stop;
    QDeadlineTimer deadline;
    bool begun = false;
    bool workGoesOn = false;
};

QuitState& quitState() {
    static QuitState state;
    return state;
}

// At the first pool's turn: long work is asked to stop, and the wait's bound starts.
QuitState& begunQuit() {
    QuitState& state = quitState();
    if (!state.begun) {
        state.begun = true;
        state.deadline = QDeadlineTimer(kQuitWaitMs);
        state.stop.request_stop();
    }
    return state;
}

// Runs `atQuit` directly on the GUI thread as it ends its loop, wherever the pool was made;
// the pool going first takes the connection with it.
template <class AtQuit>
void onQuit(QThreadPool* pool, AtQuit atQuit) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QObject::connect(application, &QCoreApplication::aboutToQuit, pool, atQuit,
                     Qt::DirectConnection);
}
}  // namespace

void waitAtQuit(QThreadPool* pool, bool dropQueued) {
    onQuit(pool, [pool, dropQueued] {
        QuitState& state = begunQuit();
        if (dropQueued) pool->clear();
        if (!pool->waitForDone(int(state.deadline.remainingTime()))) state.workGoesOn = true;
    });
}

void finishAtQuit(QThreadPool* pool) {
    onQuit(pool, [pool] {
        begunQuit();
        pool->waitForDone();
    });
}

std::stop_token quitStopToken() {
    return quitState().stop.get_token();
}

void leaveIfWorkGoesOn(int code) {
    if (!quitState().workGoesOn) return;
    qCWarning(lcPlatform) << "work still running" << kQuitWaitMs
                          << "ms after the quit: the process ends without tearing down";
    std::fflush(nullptr);
    std::_Exit(code);
}
