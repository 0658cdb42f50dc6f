#include "platform/WaitAtQuit.h"

#include <QCoreApplication>
#include <QThreadPool>

void waitAtQuit(QThreadPool* pool, bool dropQueued) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // Directly on the GUI thread as it ends its loop, wherever the pool was made; the pool
    // going first takes the connection with it.
    QObject::connect(
        application, &QCoreApplication::aboutToQuit, pool,
        [pool, dropQueued] {
            if (dropQueued) pool->clear();
            pool->waitForDone();
        },
        Qt::DirectConnection);
}
