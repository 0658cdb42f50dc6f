#pragma once
#include <QLabel>
#include <QPointer>

#include "services/Sender.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"

class VTNetworkingTool;
class VTTabbarController;

// The first screen of a user who signed in on an earlier run: the launch image while the
// stored account signs in again, then the user's start image fading in, then the main tab
// bar. A failed sign-in leads to the guide with the sign-in screen.
class LaunchViewController : public RootViewController {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 1500;
    static constexpr int kHoldMs = 1000;

    explicit LaunchViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QLabel* launchImg() const { return launchImg_; }
    // The start image laid over the launch image, once there is one.
    QLabel* companyImg() const { return companyImg_; }
    VTNetworkingTool* networkingTool() const { return networkingTool_; }

    // The launch image for a screen `height` points high, or an empty name when the
    // screen keeps the default one.
    static QString launchImageName(int height);
    // The placeholder of the start image for a screen `height` points high.
    static QString placeholderName(int height);

    void requestCompanyImg();
    void showComanyImg(const QString& address);
    void changRootViewController();

protected:
    void loadView() override;

private:
    void signInOrOpenTabBar();
    void signIn();
    // Makes the main tab bar's first screen once this screen has drawn its first frame and sent
    // the sign-in, while the answer is awaited; it is shown (and asks for what it lists) only
    // once it becomes the root.
    void prepareTabBar();
    void openTabBar();
    QPointer<QLabel> launchImg_;
    QPointer<VTTabbarController> tabBar_;
    bool drewFirstFrame_ = false;
    bool signInSent_ = false;
    QPointer<QLabel> companyImg_;
    VTNetworkingTool* networkingTool_ = nullptr;
    Sender api_;
};
