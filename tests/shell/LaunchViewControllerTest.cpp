/*
 * Drives the app's start through its launch screen against a fake back end that answers, delays or
 * holds back the sign-in and start-image requests. Each test launches a delegate, then waits for
 * the window's root to become the tab bar or the guide with the sign-in screen. The fixture
 * helpers share the delegate, the watched launch screen and a flag set on root changes.
 * watchRootChanges must follow launchSignedIn, because it connects to the new delegate's window.
 * Tests that loop over cases detach and destroy the delegate at the end of each, so every case's
 * launch starts from scratch.
 */
#include <QApplication>
#include <QBuffer>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>

#include "account/LoginViewController.h"
#include "kits/PushKit.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "shell/AppDelegateFixture.h"
#include "shell/GuiderViewController.h"
#include "shell/LaunchViewController.h"
#include "shell/RootScreens.h"
#include "shell/VTTabbarController.h"
#include "support/AnalyticsEvents.h"
#include "support/ClockedAnimations.h"
#include "support/RouteTables.h"
#include "support/TestImages.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
// A small decodable PNG that the fake back end serves as the start image.
QByteArray pngBytes() {
    return testImages::pngBytes(QSize(30, 50), Qt::darkCyan);
}
// What the market on the first tab asks for when it loads and first shows.
const QStringList kMarketRequests{"User/checkIdentity",       "Frame/getBanner",
                                  "Frame/GetSkuList",         "Frame/GetCityOrder",
                                  "MobileBusi/recommendList", "News/number"};
// The launch's own requests in the order the back end must see them: the sign-in first, then the
// start image once the sign-in has answered.
const QStringList kLaunchRequests{"MobileUser/login", "Frame/getAppStartImag"};

// Reads a view's fade from its opacity effect; a view with no such effect is drawn fully opaque,
// so 1.0 is returned for it.
double opacity(QWidget* view) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}
}  // namespace

// launch_ is a QPointer, so it reads null once the launch screen has been destroyed, for instance
// after the root has moved on to the guide.
class LaunchViewControllerTest : public AppDelegateTest {
protected:
    void SetUp() override {
        // The base fixture runs first, so the back end exists before the market reply is set on
        // it.
        AppDelegateTest::SetUp();
        // The market tab under the launch loads its tasks quietly, so the toasts on screen
        // are the launch's own.
        backend->replyEnvelope("MobileBusi/recommendList", 0, "", QJsonArray{});
    }

    // Launches a signed-in user, noting whether the start image was laid over the launch
    // image when the launch screen gave way.
    void launchSignedIn(bool reachable = true) {
        // The stored user must be in place before launch(), which picks the launch screen or the
        // guide from the stored state.
        storeSignedInUser();
        // Reset for each launch, so a true from an earlier case in a loop cannot carry over.
        launchedWithStartImage = false;
        delegate = std::make_unique<AppDelegate>();
        // Set before launch, because the launch screen reads the network state as it loads.
        Reachability::shared().setReachableForTesting(reachable);
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
        // Null when launch put something other than the launch screen at the root, such as the
        // guide.
        launch_ = qobject_cast<LaunchViewController*>(root());
    }

    // The flag records whether the launch screen had a start image at the moment the root changed
    // away from it.
    void watchRootChanges() {
        QObject::connect(delegate->window(), &Window::rootChanged, delegate->window(),
                         [this](ViewController*) {
                             // By the time the root changes, the launch screen may already be
                             // gone; the QPointer then reads null and the flag stays false.
                             if (launch_ && launch_->companyImg()) launchedWithStartImage = true;
                         });
    }

    bool onTabBar() const { return qobject_cast<VTTabbarController*>(root()) != nullptr; }

    // The guide with the sign-in screen on top, its bar hidden.
    bool onGuideWithLogin() const {
        // Exactly two controllers: the guide at the bottom and the sign-in screen on top.
        auto* navigation = qobject_cast<NavigationController*>(root());
        if (!navigation || navigation->viewControllers().size() != 2) return false;
        return qobject_cast<GuiderViewController*>(navigation->viewControllers().first()) &&
               qobject_cast<LoginViewController*>(navigation->topViewController()) &&
               navigation->isNavigationBarHidden();
    }

    void serveStartImage() {
        // The route serves the image bytes, and the API reply points at that route's absolute URL
        // on the fake back end.
        backend->route("/images/start.png", [](const backend::Request&) {
            return Response::bytes(pngBytes(), "image/png");
        });
        // Tests may replace this reply afterwards, for instance with holdBack, to delay or blank
        // the start image.
        backend->replyEnvelope("Frame/getAppStartImag", 0, "",
                               backend->baseUrl() + "images/start.png");
    }

    // The API methods of the launch and of the market, in the order the back end saw them.
    QStringList launchAndMarketRequests() const {
        QStringList methods;
        for (const backend::Request& request : backend->requests()) {
            // Strips the "/API/" prefix, so "/API/MobileUser/login" becomes "MobileUser/login".
            // The image fetch at "/images/start.png" yields no listed method and is dropped by the
            // filter.
            const QString method = request.path.mid(QString("/API/").size());
            if (kLaunchRequests.contains(method) || kMarketRequests.contains(method))
                methods.append(method);
        }
        return methods;
    }

    // The views the user sees: the shown windows and what is shown directly in them.
    static QList<QWidget*> shownViews() {
        QList<QWidget*> shown;
        // Only visible top-level windows and their visible direct children are listed. Deeper
        // widgets, such as a tab bar made ahead inside the launch screen, never appear.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            shown.append(window);
            for (QWidget* view : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (view->isVisible()) shown.append(view);
        }
        return shown;
    }

    QPointer<LaunchViewController> launch_;
    bool launchedWithStartImage = false;
};

// Sign-in that succeeds must show the start image before the tab bar, and must leave the user
// stored as online.
TEST_F(LaunchViewControllerTest, SignsInShowsTheStartImageAndLandsOnTheTabBar) {
    // Stored before launch, so it is sent as channelID in the sign-in body.
    UserDefaults::standardUserDefaults().setObject("chan-9", "ChannelID");
    // The 50 ms delay keeps the launch screen at the root until watchRootChanges has connected.
    Response slow = Response::envelope(0, "", 20002);
    slow.delayMs = 50;
    backend->reply("MobileUser/login", slow);
    serveStartImage();
    launchSignedIn();
    ASSERT_NE(launch_, nullptr);
    watchRootChanges();
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
    EXPECT_TRUE(launchedWithStartImage);

    // The password goes out as its MD5 digest, and the location fields go out empty.
    EXPECT_EQ(backend->lastApiBody("MobileUser/login"),
              (QJsonObject{{"mobile", "13800138000"},
                           {"passWord", stringMD5::md5StringWithString("vantiro123")},
                           {"channelID", "chan-9"},
                           {"latitude", ""},
                           {"longitude", ""}}));
    EXPECT_EQ(stored("userID"), "20002");
    // The user id from the sign-in's answer is sent back as a number, while userID is stored as a
    // string.
    EXPECT_EQ(backend->lastApiBody("Frame/getAppStartImag"), (QJsonObject{{"userId", 20002}}));
    EXPECT_EQ(PushKit::shared().alias(), QString("20002"));
    EXPECT_EQ(stored("isOnline"), "YES");
    // No plain password is left in the defaults after the sign-in.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("userPassword"));
}

// The start goes in turn: the sign-in, the start image once the sign-in has answered, and the
// market's requests only once the tab bar has taken the launch screen's place. Until then the
// user sees the launch image alone, and a refused sign-in leaves the market unasked.
TEST_F(LaunchViewControllerTest,
       TheMarketIsAskedForOnlyOnceTheTabBarHasTakenTheLaunchScreensPlace) {
    struct Case {
        const char* name;
        Response signIn;
        bool startImage;
        bool reachesTheTabBar;
    };
    // The third case is refused with code 1, so it never reaches the tab bar.
    const Case cases[] = {
        {"with a start image", Response::envelope(0, "", 20002), true, true},
        {"without a start image", Response::envelope(0, "", 20002), false, true},
        {"refused", Response::envelope(1, "密码已修改"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes the request order count for this case only.
        backend->clearLog();
        // Events pile up across cases, so the case's count of first-tab shows is measured from
        // this baseline.
        const qsizetype homeTaps = eventNames().count("click_homePage");
        backend->reply("MobileUser/login", c.signIn);
        serveStartImage();
        // Overrides serveStartImage's immediate reply, so the start image's answer waits until
        // releaseHeld. Without a start image, the held answer carries an empty URL.
        backend->holdBack(
            "Frame/getAppStartImag",
            Response::envelope(0, "",
                               c.startImage ? backend->baseUrl() + "images/start.png" : QString()));
        launchSignedIn();
        ASSERT_NE(launch_, nullptr);
        // A held start-image request means the sign-in was accepted and answered; a refused
        // sign-in ends on the guide instead.
        ASSERT_TRUE(ui::waitUntil(
            [&] { return c.reachesTheTabBar ? backend->heldCount() == 1 : onGuideWithLogin(); }));
        // Gives any request that should not yet go out time to be sent before the log is checked.
        settle();
        EXPECT_EQ(launchAndMarketRequests(),
                  c.reachesTheTabBar ? kLaunchRequests : QStringList{"MobileUser/login"});
        // The first tab is not counted as shown while the launch screen is still the root.
        EXPECT_EQ(eventNames().count("click_homePage"), homeTaps);
        if (c.reachesTheTabBar) {
            ASSERT_EQ(root(), launch_.data());
            EXPECT_EQ(shownViews(), (QList<QWidget*>{delegate->window(), launch_->view()}));
            EXPECT_TRUE(ui::isShown(launch_->launchImg()));
            // Releasing the held start-image answer lets the launch screen give way to the tab
            // bar.
            backend->releaseHeld();
            ASSERT_TRUE(ui::waitUntil([&] {
                return onTabBar() && backend->apiCount("MobileBusi/recommendList") == 1 &&
                       backend->apiCount("News/number") == 1;
            }));
        }
        settle();
        const QStringList seen = launchAndMarketRequests();
        if (c.reachesTheTabBar) {
            // The launch's two requests come first, and the market's come only after them.
            EXPECT_EQ(seen.mid(0, 2), kLaunchRequests);
            // Each of these is asked once; the order among them is not checked, nor are the other
            // market methods.
            for (const char* method :
                 {"Frame/getBanner", "Frame/GetSkuList", "MobileBusi/recommendList", "News/number"})
                EXPECT_EQ(seen.mid(2).count(method), 1) << method;
            EXPECT_EQ(eventNames().count("click_homePage"), homeTaps + 1);
        } else {
            EXPECT_EQ(seen, QStringList{"MobileUser/login"});
            EXPECT_EQ(eventNames().count("click_homePage"), homeTaps);
        }
        // The delegate is detached from the application before it is destroyed, so the next case
        // launches a fresh one.
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

TEST_F(LaunchViewControllerTest, StartImageFadesInForOneAndAHalfSecondsThenStaysOneSecond) {
    backend->reply("MobileUser/login", Response::envelope(0, "", 20002));
    serveStartImage();
    // Created before the launch, so the fade and the hold run on this test clock rather than on
    // wall time.
    ClockedAnimations clock;
    launchSignedIn();
    ASSERT_TRUE(ui::waitUntil([&] { return launch_ && launch_->companyImg(); }));
    QLabel* start = launch_->companyImg();
    QLabel* launchImage = launch_->launchImg();

    // Halfway through the fade both opacities read 0.5: the start image is fading in while the
    // launch image fades out.
    clock.advanceBy(LaunchViewController::kFadeMs / 2);
    EXPECT_NEAR(opacity(start), 0.5, 0.01);
    EXPECT_NEAR(opacity(launchImage), 0.5, 0.01);
    // One millisecond before the fade ends, the start image is still not fully opaque.
    clock.advanceBy(LaunchViewController::kFadeMs / 2 - 1);
    EXPECT_LT(opacity(start), 1.0);
    clock.advanceBy(1);
    EXPECT_DOUBLE_EQ(opacity(start), 1.0);
    EXPECT_DOUBLE_EQ(opacity(launchImage), 0.0);

    // The hold counts from the end of the fade; one millisecond short of kHoldMs, the tab bar has
    // not taken over.
    clock.advanceBy(LaunchViewController::kHoldMs - 1);
    ui::processEvents();
    EXPECT_FALSE(onTabBar()) << "the start image stays for 1.0 s";
    clock.advanceBy(1);
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
}

TEST_F(LaunchViewControllerTest, MissingOrBadStartImageGoesStraightToTheTabBar) {
    Response dropped;
    dropped.dropConnection = true;
    // Each answer leaves no usable start image: an empty URL, a number, null, a non-zero code, a
    // dropped connection and a bare JSON null body.
    const Response answers[] = {Response::envelope(0, "", ""),
                                Response::envelope(0, "", 12),
                                Response::envelope(0, "", QJsonValue()),
                                Response::envelope(1, "no image", "http://x/y.png"),
                                dropped,
                                Response::bytes("null", "application/json")};
    for (const Response& answer : answers) {
        ui::forgetToasts();
        // A code and a user id given as strings are accepted too; the id is stored as "30003".
        backend->reply("MobileUser/login", Response::envelope("0", "", "30003"));
        backend->reply("Frame/getAppStartImag", answer);
        launchSignedIn();
        watchRootChanges();
        ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
        EXPECT_FALSE(launchedWithStartImage);
        EXPECT_EQ(stored("userID"), "30003");
        // None of these start-image failures shows a toast.
        EXPECT_TRUE(ui::toasts().isEmpty());
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// The launch screen decides as it loads, on the state the kernel's routing tables give: with a
// default route it signs in; without one the tab bar takes its place at once and tells the user,
// and nothing is asked of the back end.
TEST_F(LaunchViewControllerTest, DecidesOnTheKernelsRoutesAsItLoads) {
    using namespace routeTables;
    struct Case {
        const char* name;
        QByteArray routes;
        bool reachable;
        const char* toast;
    };
    const Case cases[] = {
        {"with a default route", kIpv4Headings + kIpv4Subnet + kIpv4Default, true, nullptr},
        {"without one", kIpv4Headings + kIpv4Subnet, false, "网络连接已断开"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        backend->clearLog();
        backend->reply("MobileUser/login", Response::envelope("0", "", "30003"));
        backend->replyEnvelope("Frame/getAppStartImag", 0, "", "");
        // Each case gets its own directory, removed when the iteration ends.
        QTemporaryDir tables;
        // A "route" file is written there, and Reachability reads it in place of the kernel's
        // tables.
        routeTables::write(tables.path(), "route", c.routes);
        Reachability::readRoutesFromForTesting(tables.path());
        // launchSignedIn is not used here, because its forced reachability would override the
        // tables just written.
        storeSignedInUser();
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
        ASSERT_NE(qobject_cast<LaunchViewController*>(root()), nullptr);
        // The network state is already stored when launch() returns, before any events are
        // processed.
        EXPECT_EQ(stored("kNetStatus"), c.reachable ? "YES" : "NO");

        ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
        settle();
        EXPECT_EQ(backend->apiCount("MobileUser/login"), c.reachable ? 1 : 0);
        EXPECT_EQ(ui::toasts(), c.toast ? QStringList{c.toast} : QStringList());
        // Even without a network, the user stays stored as online.
        EXPECT_EQ(stored("isOnline"), "YES");
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

// The launch screen makes the tab bar's first screen behind itself once it has drawn its first
// frame, its sign-in having gone out as it loaded. The screens made while the sign-in's answer
// is awaited ask for nothing until the tab bar takes the launch screen's place.
TEST_F(LaunchViewControllerTest, TheTabBarIsMadeAheadWhileTheSignInIsAwaited) {
    // Holding the sign-in's answer keeps the launch screen at the root while the tab bar is made
    // behind it.
    backend->holdBack("MobileUser/login", Response::envelope(0, "", 20002));
    backend->replyEnvelope("Frame/getAppStartImag", 0, "", "");
    launchSignedIn();
    ASSERT_NE(launch_, nullptr);
    // Checked right after launch returns, before the event loop has drawn a frame.
    EXPECT_EQ(launch_->findChild<VTTabbarController*>(), nullptr)
        << "nothing is made ahead before the launch screen's first frame";

    ASSERT_TRUE(ui::waitUntil(
        [&] { return backend->heldCount() == 1 && launch_->findChild<VTTabbarController*>(); }));
    // Kept so the test can confirm that this same object later becomes the root.
    QPointer<VTTabbarController> madeAhead = launch_->findChild<VTTabbarController*>();
    settle();
    EXPECT_EQ(launchAndMarketRequests(), QStringList{"MobileUser/login"});
    EXPECT_EQ(shownViews(), (QList<QWidget*>{delegate->window(), launch_->view()}));

    backend->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
    // The tab bar made ahead, not a new one, takes the launch screen's place.
    EXPECT_EQ(root(), madeAhead.data());
}

TEST_F(LaunchViewControllerTest, RefusedSignInLeadsToTheGuideWithSignIn) {
    struct Case {
        const char* name;
        Response answer;
        QString toast;
    };
    // The refusal codes are given once as an integer and once as a string; either way the answer's
    // message is shown as the toast.
    const Case cases[] = {
        {"refused", Response::envelope(1, "密码已修改"), "密码已修改"},
        {"refused with another code", Response::envelope("1002", "账号已停用"), "账号已停用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        backend->reply("MobileUser/login", c.answer);
        launchSignedIn();
        ASSERT_TRUE(ui::waitUntil([&] { return onGuideWithLogin(); }));
        EXPECT_EQ(ui::toasts(), QStringList{c.toast});
        // A refusal at launch marks the user as offline but keeps the password digest.
        EXPECT_EQ(stored("isOnline"), "NO");
        EXPECT_FALSE(CredentialStore::passwordDigest().isEmpty());
        EXPECT_EQ(PushKit::shared().alias(), QString(""));
        EXPECT_EQ(backend->apiCount("Frame/getAppStartImag"), 0);
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }

    // The next launch starts on the guide, although the password is still kept.
    backend->clearLog();
    // The fixture's launch() stores nothing new, so the stored offline state sends this launch
    // straight to the guide without a sign-in.
    launch();
    auto* navigation = qobject_cast<NavigationController*>(root());
    ASSERT_NE(navigation, nullptr);
    EXPECT_TRUE(qobject_cast<GuiderViewController*>(navigation->topViewController()));
    settle();
    EXPECT_EQ(backend->apiCount("MobileUser/login"), 0);
}

TEST_F(LaunchViewControllerTest, SignInThatNeverReachesTheBackEndKeepsTheUserSignedIn) {
    Response dropped;
    dropped.dropConnection = true;
    struct Case {
        const char* name;
        // With no answer set, the API base URL is pointed at port 1 on loopback.
        std::optional<Response> answer;  // none: the back end is down
    };
    const Case cases[] = {
        {"back end down", std::nullopt},
        {"dropped mid-answer", dropped},
        {"error status", Response::bytes("<html>502</html>", "text/html", 502)},
        {"answer without a user id", Response::envelope(0, "", QJsonValue())},
    };
    // Saved so it can be restored before each case's second launch.
    const QByteArray api = qgetenv("VANTIRO_API_BASE_URL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        if (c.answer)
            backend->reply("MobileUser/login", *c.answer);
        else
            qputenv("VANTIRO_API_BASE_URL", "http://127.0.0.1:1/API/");
        launchSignedIn();
        ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
        // With the back end down, the market tab's own failure may follow it.
        EXPECT_EQ(ui::toasts().value(0), "连接失败");
        EXPECT_EQ(stored("isOnline"), "YES");
        // The stored user id and password digest stay as they were before the failed sign-in.
        EXPECT_EQ(stored("userID"), "10001");
        EXPECT_EQ(CredentialStore::passwordDigest(), stringMD5::md5StringWithString("vantiro123"));
        qputenv("VANTIRO_API_BASE_URL", api);
        Application::shared().setDelegate(nullptr);
        delegate.reset();

        // With the back end healthy again, the next launch signs in by itself.
        backend->replyEnvelope("MobileUser/login", 0, "", 10001);
        backend->clearLog();
        launch();
        ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
        EXPECT_EQ(backend->apiCount("MobileUser/login"), 1);
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

TEST_F(LaunchViewControllerTest, WithoutNetworkGoesToTheTabBarAndSignsInWhenItReturns) {
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    // Starts offline: the tab bar and a toast, with no sign-in sent until reachability returns.
    launchSignedIn(false);
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
    EXPECT_EQ(ui::toasts(), QStringList{"网络连接已断开"});
    EXPECT_EQ(stored("isOnline"), "YES");
    EXPECT_EQ(backend->apiCount("MobileUser/login"), 0);

    Reachability::shared().setReachableForTesting(true);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileUser/login") == 1; }));
}

// Each case lacks one of three things: being stored as online, an account, or a password digest.
// Any one missing sends the launch to the guide.
TEST_F(LaunchViewControllerTest, GuideUnlessSignedInWithAccountAndPassword) {
    struct Case {
        const char* name;
        QString isOnline;
        QString account;
        bool password;
    };
    const Case cases[] = {{"no password", "YES", "13800138000", false},
                          {"no account", "YES", "", true},
                          {"signed out", "NO", "13800138000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& defaults = UserDefaults::standardUserDefaults();
        // An empty account counts as no account.
        defaults.setObject(c.isOnline, "isOnline");
        defaults.setObject(c.account, "userAccount");
        if (c.password)
            CredentialStore::setPasswordDigest(stringMD5::md5StringWithString("x"));
        else
            CredentialStore::clear();
        launch();
        auto* navigation = qobject_cast<NavigationController*>(root());
        ASSERT_NE(navigation, nullptr);
        EXPECT_TRUE(qobject_cast<GuiderViewController*>(navigation->topViewController()));
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
}

TEST_F(LaunchViewControllerTest, LaunchImageFitsTheScreenHeight) {
    struct Case {
        QSize size;
        const char* image;
    };
    const Case cases[] = {{{320, 480}, "启动页_4S"},
                          {{320, 568}, "启动页_5S"},
                          {{375, 667}, "启动页_6S"},
                          {{414, 736}, "启动页_P"},
                          {{375, 812}, "启动页_6S"}};
    UserDefaults::standardUserDefaults().setObject("NO", "kNetStatus");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        Screen::setSize(c.size);
        // Built directly, without a delegate; calling view() loads it and lays out its launch
        // image.
        LaunchViewController launch;
        launch.view();
        // The launch image is stretched over the whole screen, whatever its size.
        EXPECT_EQ(launch.launchImg()->geometry(), QRect(QPoint(0, 0), c.size));
        EXPECT_EQ(launch.launchImg()->pixmap().toImage(), AppImages::imageNamed(c.image).toImage());
    }
    // placeholderName is checked on heights alone.
    EXPECT_EQ(LaunchViewController::placeholderName(812), "启动页_P");
    EXPECT_EQ(LaunchViewController::placeholderName(568), "启动页_5S");
}

// The launch picture carries the app's own mark, the one its windows bear: the orange
// square of the mark, found by its colour, holds what the logo draws at that size.
TEST_F(LaunchViewControllerTest, LaunchImagesBearTheAppsLogo) {
    // The mark is found by exact equality with this colour after conversion to RGB32.
    const QRgb orange = qRgb(0xFF, 0x74, 0x03);
    for (const char* name : {"启动页_4S", "启动页_5S", "启动页_6S", "启动页_P"}) {
        SCOPED_TRACE(name);
        const QImage launch =
            AppImages::imageNamed(name).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(launch.isNull());
        // The mark is the picture's first orange, down to the white line above the name.
        QRect mark;
        // Orange pixels are unioned row by row. The scan stops at the first row without orange
        // after the mark has begun, so orange lower down is not taken in.
        for (int y = 0; y < launch.height(); ++y) {
            QRect row;
            for (int x = 0; x < launch.width(); ++x)
                if (launch.pixel(x, y) == orange) row |= QRect(x, y, 1, 1);
            if (row.isNull() && !mark.isNull()) break;
            mark |= row;
        }
        // A bounding box wider than 60 pixels means a real mark was found, not stray pixels.
        ASSERT_GT(mark.width(), 60);
        // The logo is drawn at the mark's size, so the two can be compared pixel for pixel.
        const QImage logo =
            AppImages::imageNamed("logo", mark.size()).convertToFormat(QImage::Format_RGB32);
        const QImage shown = launch.copy(mark);
        int unlike = 0;
        // A pixel counts as unlike when its red or blue differs by more than 64; green is not
        // compared. Fewer than a twentieth of the pixels may differ.
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                if (qAbs(qRed(shown.pixel(x, y)) - qRed(logo.pixel(x, y))) > 64 ||
                    qAbs(qBlue(shown.pixel(x, y)) - qBlue(logo.pixel(x, y))) > 64)
                    ++unlike;
        // Edges drawn a pixel apart at most.
        EXPECT_LT(unlike, mark.width() * mark.height() / 20);
    }
}

TEST_F(LaunchViewControllerTest, BackgroundRefusalSignsOutToTheGuide) {
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    // Starts offline so that the sign-in happens in the background, once reachability returns.
    launchSignedIn(false);
    ASSERT_TRUE(ui::waitUntil([&] { return onTabBar(); }));
    // Unlike a refusal at launch, a background refusal clears the password digest and goes to the
    // guide.
    backend->replyEnvelope("MobileUser/login", 5, "账号已停用");
    Reachability::shared().setReachableForTesting(true);
    ASSERT_TRUE(ui::waitUntil([&] { return onGuideWithLogin(); }));
    EXPECT_TRUE(ui::toasts().contains("账号已停用"));
    EXPECT_EQ(stored("isOnline"), "NO");
    EXPECT_TRUE(CredentialStore::passwordDigest().isEmpty());
    EXPECT_EQ(PushKit::shared().alias(), QString(""));
}

// A launch screen taken away while its start image is asked for (the app moved to the guide
// meanwhile) takes the request with it: the answer that comes later opens no tab bar.
TEST_F(LaunchViewControllerTest, ALaunchScreenThatWentOpensNothingWithALateStartImage) {
    backend->reply("MobileUser/login", Response::envelope("0", "", "30003"));
    Response late = Response::envelope(0, "", "");
    // The 300 ms delay keeps the start image's answer in flight while the root is moved away.
    late.delayMs = 300;
    backend->reply("Frame/getAppStartImag", late);
    launchSignedIn();
    ASSERT_NE(launch_, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/getAppStartImag") == 1; }));
    // Moving the root to the guide destroys the launch screen while its request is still pending.
    RootScreens::showGuideWithLogin(QString());
    ASSERT_TRUE(ui::waitUntil([&] { return launch_.isNull(); }));
    // Longer than the answer takes to come.
    ASSERT_TRUE(fixtures::flushRequests(*backend, 400));
    ui::processEvents();
    // The late answer has opened no tab bar, and the guide is still the root.
    EXPECT_TRUE(onGuideWithLogin());
}
