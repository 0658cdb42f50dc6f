#include <QObject>
#include <memory>
#include <vector>

#include "kits/Reachability.h"
#include "support/AppTest.h"

using ReachabilityTest = AppTest;

// The system's state is read on a thread of its own: whoever waits for it is told on the GUI
// thread once the reading has ended, and the state then reads at once.
TEST_F(ReachabilityTest, TheSystemsReadingReachesThoseWaiting) {
    Reachability& reachability = Reachability::shared();
    bool told = false;
    QObject context;
    reachability.whenKnown(&context, [&told] { told = true; });
    ASSERT_TRUE(ui::waitUntil([&told] { return told; }));
    bool again = false;
    reachability.whenKnown(&context, [&again] { again = true; });
    EXPECT_TRUE(again) << "a state already known is told at once";
    reachability.isReachable();
}

// Those waiting are told in the order they asked, one that asks while they are told after
// them, and one whose context went is not told.
TEST_F(ReachabilityTest, ThoseWaitingAreToldInTurnWhileTheirContextLives) {
    Reachability& reachability = Reachability::shared();
    reachability.holdStateForTesting();
    std::vector<int> told;
    QObject first;
    QObject second;
    auto gone = std::make_unique<QObject>();
    reachability.whenKnown(&first, [&] {
        told.push_back(1);
        reachability.whenKnown(&first, [&told] { told.push_back(4); });
    });
    reachability.whenKnown(gone.get(), [&told] { told.push_back(2); });
    reachability.whenKnown(&second, [&told] { told.push_back(3); });
    gone.reset();
    EXPECT_TRUE(told.empty());

    reachability.setReachableForTesting(false);
    EXPECT_EQ(told, (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(reachability.isReachable());
}
