#include <QNetworkInformation>
#include <QSignalSpy>

#include "market/HomeViewController.h"
#include "platform/TableView.h"
#include "services/VTLoginTool.h"
#include "shell/AppDelegateFixture.h"
#include "shell/VTTabbarController.h"
#include "support/NetworkNamespace.h"
#include "support/Toasts.h"

using networkNamespace::ip;
using networkNamespace::setCablePlugged;

// The app on a device whose routes change while it runs, in a network namespace of its own
// where the test adds and removes the default route of a link (a pair of virtual Ethernet
// devices). The back end answers on loopback, which the routes leave alone.
class NetworkRoutesTest : public AppDelegateTest {
protected:
    void SetUp() override {
        if (networkNamespace::inside()) ip("link set lo up");
        AppDelegateTest::SetUp();
    }

    // The device's link, vantiro0, up with a carrier from its other end, vantiro1; a user who
    // signed in on an earlier run, whose sign-in the back end accepts.
    void aSignedInUserOnALink() {
        networkNamespace::addCabledLink("vantiro0", "vantiro1");
        storeSignedInUser();
        backend->replyEnvelope("MobileUser/login", 0, "", 10001);
        backend->replyEnvelope("Frame/getAppStartImag", 0, "", "");
    }

    // The other end of the pair taken down or up; the kernel shows the device's link without a
    // carrier or with one when this returns.
    static void pullTheCable() { setCablePlugged("vantiro0", "vantiro1", false); }
    static void plugTheCableIn() { setCablePlugged("vantiro0", "vantiro1", true); }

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
    aSignedInUserOnALink();
    QSignalSpy changes(&Reachability::shared(), &Reachability::reachabilityChanged);
    launchOnTheKernelsRoutes();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    EXPECT_EQ(stored("kNetStatus"), "NO");
    EXPECT_EQ(ui::toasts(), QStringList{"网络连接已断开"});
    const auto signIns = [&] { return backend->apiCount("MobileUser/login"); };
    EXPECT_EQ(signIns(), 0);

    ip("route add default dev vantiro0");
    ASSERT_TRUE(ui::waitUntil([&] { return stored("kNetStatus") == "YES" && signIns() == 1; }));
    // The back end has the sign-in; its answer is awaited too, as a sign-in still on its way
    // when the route comes back stands for the one the return would send.
    ASSERT_TRUE(ui::waitUntil([] { return !VTLoginTool::shareLoginTool()->isSigningIn(); }));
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

// A link whose carrier goes (a cable pulled: here the other end of the pair taken down) keeps
// its routes in the kernel's tables, and it is no network all the same: the app hears the loss
// and stores "NO", the market's pull-down says the network is down and asks nothing, and the
// carrier's return stores "YES" and signs in again.
TEST_F(NetworkRoutesTest, ACablePulledAndPluggedBackIsHeard) {
    if (!networkNamespace::inside()) {
        networkNamespace::runCurrentTestInside();
        return;
    }
    aSignedInUserOnALink();
    ip("route add default dev vantiro0");
    QSignalSpy changes(&Reachability::shared(), &Reachability::reachabilityChanged);
    launchOnTheKernelsRoutes();
    EXPECT_EQ(stored("kNetStatus"), "YES");
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    settle();
    const auto signIns = [&] { return backend->apiCount("MobileUser/login"); };
    EXPECT_EQ(signIns(), 1);
    auto* home = root()->findChild<HomeViewController*>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(home->mainTableView()); }));

    pullTheCable();
    ASSERT_TRUE(ui::waitUntil([&] { return stored("kNetStatus") == "NO"; }));
    const int banners = backend->apiCount("Frame/getBanner");
    ui::forgetToasts();
    ui::drag(home->mainTableView()->viewport(), QPoint(180, 20), QPoint(180, 300), 12);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("网络连接已断开"); }));
    settle();
    EXPECT_EQ(backend->apiCount("Frame/getBanner"), banners);

    plugTheCableIn();
    ASSERT_TRUE(ui::waitUntil([&] { return stored("kNetStatus") == "YES" && signIns() == 2; }));
    settle();
    EXPECT_EQ(signIns(), 2);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), false);
    EXPECT_EQ(changes.at(1).at(0).toBool(), true);
    EXPECT_EQ(stored("isOnline"), "YES");
}

// Started with the cable out (the other end of the pair down, the default route still in the
// tables), the app is without a network from the launch on, and stays so once the start has
// ended, whatever else reads the network: the system's network information, loaded here once
// the start has ended (Qt's glib backend reads as it loads), counts any default route as
// online. The cable plugged in stores "YES" and signs in.
TEST_F(NetworkRoutesTest, AStartWithTheCableOutStaysOfflineUntilItIsPluggedIn) {
    if (!networkNamespace::inside()) {
        networkNamespace::runCurrentTestInside();
        return;
    }
    aSignedInUserOnALink();
    ip("route add default dev vantiro0");
    pullTheCable();
    QSignalSpy changes(&Reachability::shared(), &Reachability::reachabilityChanged);
    launchOnTheKernelsRoutes();
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<VTTabbarController*>(root()); }));
    EXPECT_EQ(ui::toasts(), QStringList{"网络连接已断开"});
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    settle();
    const auto signIns = [&] { return backend->apiCount("MobileUser/login"); };
    EXPECT_EQ(stored("kNetStatus"), "NO");
    EXPECT_EQ(signIns(), 0);
    EXPECT_EQ(changes.count(), 0);

    plugTheCableIn();
    ASSERT_TRUE(ui::waitUntil([&] { return stored("kNetStatus") == "YES" && signIns() == 1; }));
    settle();
    EXPECT_EQ(signIns(), 1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(stored("isOnline"), "YES");
}
