#pragma once
#include <QList>
#include <QPointer>

#include "platform/TabBarController.h"
#include "shell/RootViewController.h"
#include "shell/VTNavigationController.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarDelegate.h"

class Role;
struct Notification;

// The main screen of the signed-in app: the market, my tasks and my account, each a
// navigation stack, under the app's own tab bar. Around a change of tab it runs the role
// gate, clears the red dot of my tasks and asks that list to reload, and opens the
// colour-egg page once the "我的" button has been tapped eight times in a row.
class VTTabbarController : public TabBarController, public VTTabBarDelegate {
    Q_OBJECT
public:
    explicit VTTabbarController(QObject* parent = nullptr);
    ~VTTabbarController() override;

    using TabBarController::tabBar;
    // Makes the tabs' screens and the view of the first one ahead, without loading them:
    // nothing is asked for and nothing is shown until the tab bar's own view loads.
    void prepareView() override;
    void viewDidLoad() override;
    void tabBar(VTTabBar* tabBar, qint64 selectedFrom, qint64 to) override;
    // "RedFlagNoti": shows the red dot of my tasks when the object is YES, hides it when NO.
    void setBtnUnreadFlagNoti(const Notification& notification);

    VTTabBar* myView() const { return myView_; }
    // The root screen of the "我的" tab, which carries the colour-egg page.
    RootViewController* rootController() const { return rootController_; }

private:
    // The root screen of each tab by its class name, titled, in a navigation stack of its own.
    void makeTabs();
    void pushColorEgg();
    void runRoleGate(qint64 to, const Role& role);

    QList<QPointer<VTNavigationController>> controllerArray_;
    QPointer<VTTabBar> myView_;
    QPointer<RootViewController> rootController_;
};
