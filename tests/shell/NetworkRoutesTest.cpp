#include <QSignalSpy>

#include "shell/AppDelegateFixture.h"
#include "shell/VTTabbarController.h"
#include "support/NetworkNamespace.h"
#include "support/Toasts.h"

using networkNamespace::ip;

// The app on a device whose routes change while it runs, in a network namespace of its own
// where the test adds and removes the default route of a link (a pair of virtual Ethernet
// devices). The back end answers on loopback, which the routes leave alone.
class NetworkRoutesTest : public AppDelegateTest {
protected:
    void SetUp() override {
        if (networkNamespace::inside()) ip("link set lo up");
        AppDelegateTest::SetUp();
    }

    // The app started with the network's state the kernel gives, as the program starts.
    void launchOnTheKernelsRoutes() {
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
    }
};

// Started without a default route, a signed-in user lands on the tab bar without a network.
// Each change of the default route is heard as it happens, and only those: its coming stores
// "YES" and signs in, its going stores "NO", and its return signs in again.
TEST_F(NetworkRoutesTest, TheDefaultRouteComingGoingAndComingBackIsHeard) {
    if (!networkNamespace::inside()) {
        networkNamespace::runCurrentTestInside();
        return;
    }
    ip("link add vantiro0 type veth peer name vantiro1");
    ip("link set vantiro1 up");
    ip("link set vantiro0 up");
    storeSignedInUser();
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    backend->replyEnvelope("Frame/getAppStartImag", 0, "", "");
    QSignalSpy changes(&Reachability::shared(), &Reachability::reachabilityChanged);
    launchOnTheKernelsRoutes();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    EXPECT_EQ(stored("kNetStatus"), "NO");
    EXPECT_EQ(ui::toasts(), QStringList{"网络连接已断开"});
    const auto signIns = [&] { return backend->apiCount("MobileUser/login"); };
    EXPECT_EQ(signIns(), 0);

    ip("route add default dev vantiro0");
    ASSERT_TRUE(ui::waitUntil([&] { return stored("kNetStatus") == "YES" && signIns() == 1; }));
    // A route that is no default one changes nothing.
    ip("route add 192.0.2.0/24 dev vantiro0");
    ip("route del default dev vantiro0");
    ASSERT_TRUE(ui::waitUntil([&] { return stored("kNetStatus") == "NO"; }));
    ip("route add default dev vantiro0");
    ASSERT_TRUE(ui::waitUntil([&] { return stored("kNetStatus") == "YES" && signIns() == 2; }));
    settle();
    EXPECT_EQ(signIns(), 2);
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
    EXPECT_EQ(changes.at(2).at(0).toBool(), true);
    EXPECT_EQ(stored("isOnline"), "YES");
}
