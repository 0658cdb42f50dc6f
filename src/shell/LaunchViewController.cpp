#include "shell/LaunchViewController.h"

#include <QGraphicsOpacityEffect>
#include <QTimer>

#include "kits/ImageLoader.h"
#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/CredentialStore.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/HUDTool.h"
#include "services/ProgressHUD.h"
#include "services/SignedInUser.h"
#include "services/VTLoginTool.h"
#include "services/VTNetworkingTool.h"
#include "shell/CompanyImage.h"
#include "shell/MainScreensAhead.h"
#include "shell/RootScreens.h"
#include "shell/VTTabbarController.h"

namespace {
// The launch image of the screen as it is laid out before any size is known.
constexpr const char* kDefaultLaunchImage = "启动页_6S";
constexpr const char* kTransportFailureText = "连接失败";

QLabel* makeFullScreenImage(QWidget* parent, const QString& name) {
    auto* image = new Label(parent);
    image->setObjectName(name);
    image->setGeometry(Screen::bounds());
    image->setScaledContents(true);
    return image;
}

// Gives the view an alpha that can be animated.
QGraphicsOpacityEffect* addOpacity(QWidget* view, qreal opacity) {
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(opacity);
    view->setGraphicsEffect(effect);
    return effect;
}
}  // namespace

LaunchViewController::LaunchViewController(QObject* parent) : RootViewController(parent) {}

QString LaunchViewController::launchImageName(int height) {
    switch (height) {
        case 480:
            return "启动页_4S";
        case 568:
            return "启动页_5S";
        case 667:
            return "启动页_6S";
        case 736:
            return "启动页_P";
        default:
            return QString();
    }
}

QString LaunchViewController::placeholderName(int height) {
    const QString name = launchImageName(height);
    return name.isEmpty() ? QString("启动页_P") : name;
}

void LaunchViewController::loadView() {
    auto* root = new QWidget();
    root->setObjectName("LaunchView");
    root->resize(Screen::size());
    launchImg_ = makeFullScreenImage(root, "launchImg");
    launchImg_->setPixmap(AppImages::imageNamed(kDefaultLaunchImage));
    setView(root);
}

void LaunchViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    // While this screen signs in, a worker decodes the pictures of the screens that follow it.
    MainScreensAhead::decodePictures();
    const QString name = launchImageName(Screen::height());
    if (!name.isEmpty()) launchImg_->setPixmap(AppImages::imageNamed(name));
    if (Window* window = RootScreens::appWindow())
        window->afterFirstFrame(this, [this] {
            drewFirstFrame_ = true;
            prepareTabBar();
        });
    signInOrOpenTabBar();
}

// The sign-in goes out first: the tab bar is made while its answer is awaited.
void LaunchViewController::prepareTabBar() {
    const Window* window = RootScreens::appWindow();
    if (!drewFirstFrame_ || !signInSent_) return;
    if (tabBar_ || !window || window->rootViewController() != this) return;
    tabBar_ = new VTTabbarController(this);
    tabBar_->prepareView();
}

void LaunchViewController::openTabBar() {
    RootScreens::showTabBar(tabBar_);
}

void LaunchViewController::signInOrOpenTabBar() {
    if (storedText(StoredKey::kNetStatus) == "YES") {
        signIn();
        return;
    }
    // The root changes once this screen has become the root.
    QTimer::singleShot(0, this, [this] {
        openTabBar();
        HUDTool::showErrorOnTheWindow("网络连接已断开", 1.0);
    });
}

void LaunchViewController::signIn() {
    VTLoginTool::shareLoginTool()->LoginWithAccountDigest(
        storedText(StoredKey::kUserAccount), CredentialStore::passwordDigest(),
        boundTo(this,
                [this](const QString& userId) {
                    auto& defaults = UserDefaults::standardUserDefaults();
                    SignedInUser::store(userId);
                    defaults.synchronize();
                    requestCompanyImg();
                    setNotikAlias(true);
                }),
        boundTo(this,
                [this](const QString& message) {
                    if (message == VTLoginTool::kConnectError) {
                        // Not reaching the back end keeps the user signed in: the tab bar
                        // opens as without a network, and the sign-in is tried again in the
                        // background until the back end answers.
                        openTabBar();
                        HUDTool::showErrorOnTheWindow(kTransportFailureText, 1.0);
                        return;
                    }
                    // The stored password stays: the next launch starts on the guide all
                    // the same.
                    auto& defaults = UserDefaults::standardUserDefaults();
                    defaults.setObject("NO", StoredKey::kIsOnline);
                    defaults.synchronize();
                    setNotikAlias(false);
                    RootScreens::showGuideWithLogin(message);
                }),
        false);
    signInSent_ = true;
    prepareTabBar();
    // The fonts of the tab bar's texts load while the sign-in is under way.
    MainScreensAhead::loadFonts(this);
}

void LaunchViewController::requestCompanyImg() {
    networkingTool_ = VTNetworkingTool::sharedInstance();
    companyImage::requestAddress(api_, [this](const QString& address) { showComanyImg(address); });
}

void LaunchViewController::showComanyImg(const QString& address) {
    if (address.isEmpty()) {
        changRootViewController();
        return;
    }
    companyImg_ = makeFullScreenImage(view(), "companyImg");
    companyImg_->setStyleSheet("background-color: white;");
    ImageLoader::shared().setImage(companyImg_, QUrl(address),
                                   AppImages::imageNamed(placeholderName(Screen::height())));

    QGraphicsOpacityEffect* launchEffect = addOpacity(launchImg_, 1.0);
    QGraphicsOpacityEffect* companyEffect = addOpacity(companyImg_, 0.0);
    companyImg_->show();
    companyImg_->raise();

    Animations::animate(launchEffect, "opacity", 0.0, kFadeMs);
    Animations::animate(companyEffect, "opacity", 1.0, kFadeMs, boundTo(this, [this] {
                            Animations::after(this, kHoldMs, [this] { changRootViewController(); });
                        }));
}

void LaunchViewController::changRootViewController() {
    openTabBar();
}
