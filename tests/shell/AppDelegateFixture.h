#pragma once
#include <optional>

#include "account/MyViewController.h"
#include "account/SettingViewController.h"
#include "app/AppDelegate.h"
#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/BoundedNetwork.h"
#include "platform/CredentialStore.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/ProgressHUD.h"
#include "services/RequestError.h"
#include "services/StringMD5.h"
#include "services/VTNetworkingTool.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/Toasts.h"

// A launched application with its delegate; the network is up unless a test says otherwise.
class AppDelegateTest : public AppTest {
protected:
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        AppTest::TearDown();
    }

    void launch(bool reachable = true) {
        Reachability::shared().setReachableForTesting(reachable);
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
    }

    // Launches and waits until the launch screen, when there is one, has given way and
    // every request it sent has been answered.
    void launchAndSettle(bool reachable) {
        launch(reachable);
        ASSERT_TRUE(ui::waitUntil([this] { return !root()->inherits("LaunchViewController"); }));
        settle();
    }

    // A user who signed in on an earlier run.
    static void storeSignedInUser(const QString& password = "vantiro123") {
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("YES", "isOnline");
        defaults.setObject("13800138000", "userAccount");
        defaults.setObject("10001", "userID");
        defaults.synchronize();
        CredentialStore::setPasswordDigest(stringMD5::md5StringWithString(password));
    }

    static QString stored(const QString& key) {
        return UserDefaults::standardUserDefaults().stringForKey(key);
    }

    // Waits for a request sent now to be answered, so that the answers and faults of
    // requests the back end has already seen have been handled. The back end answers on this
    // thread one request after another, which on a loaded machine may take many seconds, so
    // the wait lasts until the request ends: answered, or failed by the request tool within
    // its deadline. The request is made for an owner that ends with the wait: once the wait
    // is over, even a failed one, its answer reaches nothing.
    static void settle() {
        std::optional<bool> answered;
        QObject waiting;
        VTNetworkingTool::sharedInstance()->post(
            &waiting, "Test/settle", {}, false,
            [&answered](const QJsonObject&) { answered = true; },
            [&answered](const RequestError& error) {
                answered = error.kind == RequestError::HttpStatus;
            });
        ASSERT_TRUE(ui::waitUntil([&answered] { return answered.has_value(); }, kSettleMs));
        ASSERT_TRUE(*answered) << "the back end did not answer";
        ui::processEvents();
    }

    // Signs out as the user does on the main screens: "我的", its settings row and "退出登录"
    // (the toasts shown before that tap are forgotten).
    void signOutInSettings() {
        auto* tabs = qobject_cast<VTTabbarController*>(root());
        ASSERT_NE(tabs, nullptr);
        ui::tapOnWindow(tabs->myView()->buttons().value(2));
        auto* myStack = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
        ASSERT_NE(myStack, nullptr);
        auto* my = qobject_cast<MyViewController*>(myStack->topViewController());
        ASSERT_NE(my, nullptr);
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 2}));
        auto* settings = qobject_cast<SettingViewController*>(myStack->topViewController());
        ASSERT_NE(settings, nullptr);
        ui::forgetToasts();
        ui::tapOnWindow(settings->logoutButton());
    }

    ViewController* root() const {
        return delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr;
    }

    std::unique_ptr<AppDelegate> delegate;

private:
    // Longer than the request tool lets a request last.
    static constexpr int kSettleMs = BoundedNetworkAccessManager::kDeadlineMs + 10000;
};
