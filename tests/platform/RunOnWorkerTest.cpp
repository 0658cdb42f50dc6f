#include <gtest/gtest.h>

#include <QObject>
#include <QThread>
#include <QThreadPool>

#include "platform/RunOnWorker.h"
#include "support/SharedPoolHeld.h"
#include "support/Ui.h"

namespace {
// Long work handed to a worker never waits for Qt's shared pool, which the GUI thread waits
// on while it paints a large fill, and its answer comes back on the GUI thread.
TEST(RunOnWorkerTest, WorkRunsWhileQtsSharedPoolIsBusy) {
    const SharedPoolHeld busy;
    ASSERT_TRUE(busy.held());
    QObject owner;
    QThread* worker = nullptr;
    QThread* answeredOn = nullptr;
    runOnWorker(
        &owner, [] { return QThread::currentThread(); },
        [&](QThread* ranOn) {
            worker = ranOn;
            answeredOn = QThread::currentThread();
        });
    ASSERT_TRUE(ui::waitUntil([&] { return answeredOn != nullptr; }, 5000));
    EXPECT_NE(worker, QThread::currentThread());
    EXPECT_EQ(answeredOn, QThread::currentThread());
}
}  // namespace
