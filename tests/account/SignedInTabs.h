/*
 * Fixture for a signed-in worker on the main tab bar. SetUp registers the app's screens, swaps the
 * standIns() names to RootViewController while keeping their previous factories, installs the
 * delegate and stores the signed-in defaults. Tests then call install() to build the window, the
 * tabs and the 我的 tab, and follow navigation through top(), root() and the guarded pointers.
 * TearDown puts each factory back by index, so saved_ must stay aligned with standIns().
 */
#pragma once
#include <QPointer>
#include <QStringList>

#include "account/MyViewController.h"
#include "app/ScreenRegistry.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/RootViewController.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"

// A signed-in worker on the main tab bar with the "我的" tab selected. The market and
// my-tasks roots are stood in for by plain base screens; the registry is put back
// afterwards.
class SignedInTabsTest : public AppTest {
protected:
    // Hands the application the window built by install(); window_ stays null until install()
    // runs.
    struct Delegate : ApplicationDelegate {
        Window* window_ = nullptr;
        bool didFinishLaunching(const QVariantMap&) override { return true; }
        Window* window() const override { return window_; }
    };

    void SetUp() override {
        AppTest::SetUp();
        ScreenRegistry::registerScreens();
        for (const QString& name : standIns()) {
            // Kept before the swap so TearDown can restore it.
            saved_.append(ClassRegistry::factory(name));
            ClassRegistry::registerClass<RootViewController>(name);
        }
        Application::shared().setDelegate(&delegate_);
        store("userID", "10001");
        store("userAccount", "13800138000");
        store("type", "master");
        store("isOnline", "YES");
    }

    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        const QStringList names = standIns();
        for (int i = 0; i < names.size(); ++i) {
            // A null saved factory means the name had none before, so it is unregistered rather
            // than restored.
            if (saved_[i])
                ClassRegistry::registerClass(names[i], saved_[i]);
            else
                ClassRegistry::unregisterClass(names[i]);
        }
        AppTest::TearDown();
    }

    static QStringList standIns() { return {"HomeViewController", "MissionViewController"}; }

    static void store(const QString& key, const QString& value) {
        UserDefaults::standardUserDefaults().setObject(value, key);
    }
    static QString stored(const QString& key) {
        return UserDefaults::standardUserDefaults().stringForKey(key);
    }

    // A fresh main screen on a new window, on the "我的" tab.
    void install(const QSize& size = QSize(375, 667)) {
        window = makeWindow(size);
        delegate_.window_ = window;
        tabs = new VTTabbarController();
        window->setRootViewController(tabs);
        ui::processEvents();
        // Button 2 is the 我的 tab; value() yields null if there are fewer buttons.
        ui::tapOnWindow(tabs->myView()->buttons().value(2));
        navigation = qobject_cast<NavigationController*>(tabs->viewControllers().value(2));
        // my stays null when tab 2 is not a navigation stack, which the settings fixture asserts
        // against.
        my = navigation ? qobject_cast<MyViewController*>(navigation->viewControllers().value(0))
                        : nullptr;
    }

    ViewController* top() const { return navigation ? navigation->topViewController() : nullptr; }
    ViewController* root() const { return window->rootViewController(); }

    Window* window = nullptr;
    QPointer<VTTabbarController> tabs;
    QPointer<NavigationController> navigation;
    QPointer<MyViewController> my;

private:
    Delegate delegate_;
    QList<ClassRegistry::Factory> saved_;
};
