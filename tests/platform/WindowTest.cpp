#include <QWindow>

#include "platform/Window.h"
#include "support/AppTest.h"

class WindowTest : public AppTest {};

// Start-up work that the first screen does not show waits for the first frame, runs once,
// and not at all when its owner is gone by then.
TEST_F(WindowTest, WorkAfterTheFirstFrameRunsOnceTheWindowHasDrawn) {
    auto* window = new Window();
    // A root screen that covers the whole window, as every real one does.
    auto* cover = new QWidget(window);
    cover->setAttribute(Qt::WA_OpaquePaintEvent);
    cover->setGeometry(window->rect());
    QObject owner;
    auto* gone = new QObject();
    bool exposed = false;
    int runs = 0;
    window->afterFirstFrame(&owner, [&] {
        exposed = window->windowHandle()->isExposed();
        ++runs;
    });
    window->afterFirstFrame(gone, [&] { ADD_FAILURE() << "ran for a destroyed owner"; });
    delete gone;
    ui::processEvents();
    EXPECT_EQ(runs, 0) << "nothing runs before the window is shown";

    window->makeKeyAndVisible();
    ASSERT_TRUE(ui::waitUntil([&] { return runs == 1; }));
    EXPECT_TRUE(exposed);

    // Asked again once the frame is drawn, the work runs on the next turn.
    int later = 0;
    window->afterFirstFrame(&owner, [&] { ++later; });
    EXPECT_EQ(later, 0);
    ASSERT_TRUE(ui::waitUntil([&] { return later == 1; }));
    ui::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(later, 1);
    delete window;
}
