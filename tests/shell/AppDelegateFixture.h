#pragma once
#include "app/AppDelegate.h"
#include "kits/Reachability.h"
#include "platform/Application.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"
#include "services/ProgressHUD.h"
#include "services/StringMD5.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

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
    // requests the back end has already seen have been handled.
    static void settle() {
        bool done = false;
        VTNetworkingTool::sharedInstance()->post(
            "Test/settle", {}, false, [&done](const QJsonObject&) { done = true; },
            [&done] { done = true; });
        ASSERT_TRUE(ui::waitUntil([&done] { return done; }));
        ui::processEvents();
    }

    ViewController* root() const {
        return delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr;
    }

    std::unique_ptr<AppDelegate> delegate;
};
