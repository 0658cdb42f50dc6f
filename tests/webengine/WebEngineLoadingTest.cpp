#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include "chat/cells/KFChatRoomShowFileController.h"
#include "market/HomeViewController.h"
#include "market/JobCycleView.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "shell/AppDelegateFixture.h"
#include "shell/LocalFileView.h"
#include "shell/URLViewController.h"
#include "shell/VTTabbarController.h"
#include "shell/WebEngine.h"
#include "shell/WebView.h"

namespace {
// Whether the web engine's own libraries are mapped into this process.
bool engineLibrariesMapped() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
}  // namespace

// The app launched to its tab screens, whose market home offers banners linking to a web
// page.
class WebEngineLoadingTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        defaultLibrary_ = WebEngine::libraryPath();
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("131", "CityID");
        defaults.setObject("北京市东城区东长安街1号", "Address");
        defaults.setObject("东长安街", "ShortAddress");
        defaults.synchronize();
        backend->route("/page.html", [](const backend::Request&) {
            return backend::Response::bytes("<title>活动</title>", "text/html; charset=utf-8");
        });
        // Every slot links to the page, so a tap opens it whichever slot shows.
        QJsonArray banners;
        for (int index = 1; index <= 4; ++index)
            banners.append(QJsonObject{{"ImageIndex", index},
                                       {"ImageUri", backend->baseUrl() + "b/1.png"},
                                       {"HttpUri", backend->baseUrl() + "page.html"}});
        backend->replyEnvelope("Frame/getBanner", "0", "", banners);
        backend->replyEnvelope("Frame/GetCityOrder", "0", "",
                               QJsonArray{QJsonObject{{"bdcode", "131"}, {"name", "北京市"}}});
    }
    void TearDown() override {
        WebEngine::setLibraryPathForTesting(defaultLibrary_);
        AppDelegateTest::TearDown();
    }

    // A signed-in user's start: the market home shown first on the tab screens, once its
    // banner has arrived.
    HomeViewController* launchToHome() {
        storeSignedInUser();
        backend->replyEnvelope("MobileUser/login", 0, "", 10001);
        launchAndSettle(true);
        auto* tabs = qobject_cast<VTTabbarController*>(root());
        if (!tabs) return nullptr;
        auto* stack = qobject_cast<NavigationController*>(tabs->selectedViewController());
        home_ = stack ? qobject_cast<HomeViewController*>(stack->topViewController()) : nullptr;
        if (!home_ || !ui::waitUntil([&] {
                return home_->bannerView() && !home_->bannerView()->imageArray()[0].isEmpty();
            }))
            return nullptr;
        return home_;
    }
    // Taps the banner and returns the web page it opened.
    URLViewController* openBannerPage() {
        ui::tap(home_->bannerView()->centerImageView());
        URLViewController* page = nullptr;
        ui::waitUntil([&] {
            page = qobject_cast<URLViewController*>(
                home_->navigationController()->topViewController());
            return page && page->webView();
        });
        return page;
    }

    HomeViewController* home_ = nullptr;

private:
    QString defaultLibrary_;
};

// Each of these runs in a process of its own (as every test does under CTest): nothing
// before it has opened a web page.
TEST_F(WebEngineLoadingTest, AFreshStartShowsTheGuideWithoutTheEngine) {
    ASSERT_FALSE(engineLibrariesMapped());
    launchAndSettle(true);
    auto* guide = qobject_cast<NavigationController*>(root());
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->topViewController()->inherits("GuiderViewController"));
    EXPECT_FALSE(WebEngine::isLoaded());
    EXPECT_FALSE(engineLibrariesMapped());
}

TEST_F(WebEngineLoadingTest, TheFirstScreenLeavesTheEngineOutUntilAWebPageOpens) {
    ASSERT_FALSE(engineLibrariesMapped());
    ASSERT_NE(launchToHome(), nullptr);
    EXPECT_FALSE(WebEngine::isLoaded());
    EXPECT_FALSE(engineLibrariesMapped());
    // Leaving a web screen deletes the cookies; with no web page yet that loads nothing.
    WebView::deleteAllCookies();
    EXPECT_FALSE(engineLibrariesMapped());

    URLViewController* page = openBannerPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WebEngine::isLoaded());
    EXPECT_TRUE(engineLibrariesMapped());
    EXPECT_TRUE(ui::waitUntil([&] { return page->webView()->documentTitle() == "活动"; }, 15000));
    EXPECT_EQ(backend->requests("/page.html").size(), 1);
}

TEST_F(WebEngineLoadingTest, WithoutTheEnginesLibraryWebScreensShowAMessage) {
    WebEngine::setLibraryPathForTesting(homePath() + "/missing/libvantiro_webengine.so");
    ASSERT_NE(launchToHome(), nullptr);
    URLViewController* page = openBannerPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(WebEngine::isLoaded());
    EXPECT_TRUE(WebEngine::errorString().contains("missing"))
        << WebEngine::errorString().toStdString();
    EXPECT_EQ(page->webView()->engineView(), nullptr);
    EXPECT_TRUE(ui::isShown(ui::findByText(page->webView(), "网页无法打开")));
    // The screen still works as before: its bar leads back.
    ui::tap(ui::findByName<QWidget>(page->customNavBar(), "backTapArea"));
    EXPECT_TRUE(
        ui::waitUntil([&] { return home_->navigationController()->topViewController() == home_; }));

    // A chat file opens to the same message.
    QFile file(Home::documents() + "/notes.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<title>notes</title>");
    file.close();
    auto* viewer = new KFChatRoomShowFileController();
    viewer->setFilePath("notes.html");
    home_->presentViewController(viewer, false);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(viewer->webView()); }));
    EXPECT_EQ(viewer->webView()->engineView(), nullptr);
    EXPECT_TRUE(ui::isShown(ui::findByText(viewer->webView(), "网页无法打开")));
    ui::tap(viewer->backButton());
    EXPECT_TRUE(ui::waitUntil([&] { return home_->presentedViewController() == nullptr; }));
    EXPECT_EQ(backend->requests("/page.html").size(), 0);
}
