#include "app/AppDelegate.h"

#include <QTimer>
#include <optional>

#include "app/SessionKeeper.h"
#include "app/StoredSignIn.h"
#include "kits/AnalyticsKit.h"
#include "kits/PushKit.h"
#include "kits/Reachability.h"
#include "kits/ShareKit.h"
#include "market/LocationTool.h"
#include "platform/AlertController.h"
#include "platform/BoundTo.h"
#include "platform/CredentialStore.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/AppVersion.h"
#include "services/SignedInUser.h"
#include "services/VTCheckUpgrade.h"
#include "services/VTLoginTool.h"
#include "shell/LaunchViewController.h"
#include "shell/RootScreens.h"

namespace {
AppDelegate*& currentDelegate() {
    static AppDelegate* value = nullptr;
    return value;
}

// Badge, sound and alert.
constexpr int kNotificationTypes = 1 | 2 | 4;

UserDefaults& defaults() {
    return UserDefaults::standardUserDefaults();
}

// The sign-in an earlier run left, when it is a whole one: signed in, with an account and a
// password (whose store is read only then).
std::optional<StoredSignIn> signedInEarlier() {
    if (storedText(StoredKey::kIsOnline) != "YES" || storedText(StoredKey::kUserAccount).isEmpty())
        return std::nullopt;
    StoredSignIn stored;
    if (stored.digest.isEmpty()) return std::nullopt;
    return stored;
}

// Shows an alert of the app itself (not of a screen), which stays over whatever root follows.
void showOverEveryRoot(AlertController* alert, Window* window) {
    alert->show(window);
    if (auto* host = qobject_cast<Window*>(alert->parentWidget())) host->keepOverEveryRoot(alert);
}
}  // namespace

AppDelegate::AppDelegate() : session_(new SessionKeeper([this] { loginInBackGround(); }, this)) {
    currentDelegate() = this;
}

AppDelegate::~AppDelegate() {
    if (currentDelegate() == this) currentDelegate() = nullptr;
    delete window_.data();
}

AppDelegate* AppDelegate::current() {
    return currentDelegate();
}

bool AppDelegate::didFinishLaunching(const QVariantMap& options) {
    defaults().setObject("0", StoredKey::kColorEggCount);
    setNetStatusChangedNotification();
    // A first start is a signed-out one. The start's values reach the disk in one write (each
    // rewrite of the file costs the start a rename over it).
    if (storedText(StoredKey::kIsOnline).isEmpty())
        defaults().setObject("NO", StoredKey::kIsOnline);
    defaults().synchronize();
    const std::optional<StoredSignIn> carriedOver = signedInEarlier();
    const bool signedIn = carriedOver.has_value();

    window_ = new Window();
    setPushWithOptions(options);
    if (carriedOver) session_->launchedSignedIn(*carriedOver);

    if (signedIn) {
        window_->setRootViewController(new LaunchViewController());
    } else {
        window_->setRootViewController(RootScreens::makeGuideRoot());
    }
    window_->makeKeyAndVisible();

    tarsuShare();
    tarsuTrack();
    Application::shared().setStatusBarStyle(Application::StatusBarStyle::LightContent);
    return true;
}

void AppDelegate::didBecomeActive() {
    Application::shared().setApplicationIconBadgeNumber(0);
    PushKit::shared().setBadge(0);
    LocationTool::shareTool()->startLZKLocation();
    session_->tryNow();
    // The version is asked for once the window shows its first frame (at once after that).
    if (window_)
        window_->afterFirstFrame(this, [this] { checkVersion(); });
    else
        checkVersion();
}

void AppDelegate::checkVersion() {
    updateTool_ = std::make_unique<VTCheckUpgrade>();
    updateTool_->setIsShowHud(false);
    updateTool_->upgradeYes(
        boundTo(this,
                [this](bool isForceUpgrade, const QString& versionName) {
                    didChecekTheAppVersion(
                        versionName, QString::number(VTCheckUpgrade::kVersionCode), isForceUpgrade);
                }),
        {});
}

void AppDelegate::didEnterBackground() {
    defaults().setObject("0", StoredKey::kColorEggCount);
}

bool AppDelegate::handleOpenURL(const QUrl& url) {
    return ShareKit::handleOpenURL(url);
}

// Stores the state for the launch to write with its other values.
void AppDelegate::setNetStatusChangedNotification() {
    defaults().setObject(currentNetStatus() ? "YES" : "NO", StoredKey::kNetStatus);
    Reachability& reachability = Reachability::shared();
    connect(&reachability, &Reachability::reachabilityChanged, this, &AppDelegate::networkChanged,
            Qt::UniqueConnection);
    reachability.setPingHost(QUrl(Settings::webBaseUrl()).host());
    reachability.startNotifier();
}

bool AppDelegate::currentNetStatus() const {
    return Reachability::shared().isReachable();
}

void AppDelegate::networkChanged() {
    const QString previous = storedText(StoredKey::kNetStatus);
    const bool reachable = currentNetStatus();
    defaults().setObject(reachable ? "YES" : "NO", StoredKey::kNetStatus);
    defaults().synchronize();
    if (!reachable || previous != "NO") return;
    // The sign-in only starts a request; it runs after this change has been handled.
    session_->startIntervalsAgain();
    QTimer::singleShot(0, this, &AppDelegate::loginInBackGround);
}

void AppDelegate::loginInBackGround() {
    const StoredSignIn sent;
    // One sign-in at a time: the one on its way (the launch screen's, or an earlier one) decides.
    if (sent.online == "NO" || VTLoginTool::shareLoginTool()->isSigningIn()) return;
    // The answer counts only for the sign-in it was sent for: the user may have signed out
    // (which forgets the credential), or in anew, while it was on its way.
    VTLoginTool::shareLoginTool()->LoginWithAccountDigest(
        sent.account, sent.digest,
        boundTo(this,
                [this, sent](const QString& userId) {
                    if (StoredSignIn() != sent) return;
                    SignedInUser::store(userId);
                    defaults().setObject("YES", StoredKey::kIsOnline);
                    defaults().synchronize();
                    setNotikAlias(true);
                }),
        boundTo(this,
                [this, sent](const QString& message) {
                    // Not reaching the back end keeps the user signed in; only a refusal
                    // signs out.
                    if (message == VTLoginTool::kConnectError || StoredSignIn() != sent) return;
                    defaults().setObject("NO", StoredKey::kIsOnline);
                    CredentialStore::clear();
                    setNotikAlias(false);
                    defaults().synchronize();
                    RootScreens::showGuideWithLogin(message);
                }),
        false);
}

void AppDelegate::tarsuShare() {
    const QString redirectUrl = Settings::value("VANTIRO_SHARE_REDIRECT_URL");
    ShareKit::setAppKey(Settings::value("VANTIRO_SHARE_APP_KEY"));
    ShareKit::registerWeChat(Settings::value("VANTIRO_WECHAT_APP_ID"),
                             Settings::value("VANTIRO_WECHAT_APP_SECRET"), redirectUrl);
    ShareKit::registerQQ(Settings::value("VANTIRO_QQ_APP_ID"),
                         Settings::value("VANTIRO_QQ_APP_KEY"), redirectUrl);
}

void AppDelegate::tarsuTrack() {
    AnalyticsKit::start(Settings::value("VANTIRO_SHARE_APP_KEY"), AppVersion::kShortVersion, true);
}

void AppDelegate::setPushWithOptions(const QVariantMap& launchOptions) {
    PushKit& kit = PushKit::shared();
    // The kit tells this delegate of notifications in the foreground and of opened ones.
    kit.registerForTypes(
        kNotificationTypes,
        PushKitDelegate{
            boundTo(this, [this](const QVariantMap& userInfo,
                                 bool isRemote) { willPresentNotification(userInfo, isRemote); }),
            boundTo(this, [this](const QVariantMap& userInfo, bool isRemote) {
                didReceiveNotificationResponse(userInfo, isRemote);
            })});
    kit.setup(launchOptions, Settings::value("VANTIRO_PUSH_APP_KEY"), "AppStore", true);
    kit.registrationID([](int resCode, const QString& registrationID) {
        if (resCode != 0) return;
        defaults().setObject(registrationID, StoredKey::kChannelID);
        defaults().synchronize();
    });
}

void AppDelegate::setNotikAlias(bool signedIn) {
    std::optional<QString> alias = QString("");
    if (signedIn) {
        alias = defaults().hasKey(StoredKey::kUserID)
                    ? std::optional<QString>(storedText(StoredKey::kUserID))
                    : std::nullopt;
    }
    PushKit::shared().setTags(std::nullopt, alias);
}

void AppDelegate::didChecekTheAppVersion(const QString& versionName, const QString&,
                                         bool isForceUpgrade) {
    isForceUpdate_ = isForceUpgrade;
    if (isForceUpgrade) {
        // The forced alert comes back on every activation until the app is upgraded.
        if (alertView_ && alertView_->isVisible()) return;
        alertView_ = makeUpgradeAlert(versionName, {"前往AppStroe"});
        showOverEveryRoot(alertView_, window_);
        return;
    }
    if (isAllreadyShowUpdateMsg_) return;
    showOverEveryRoot(makeUpgradeAlert(versionName, {"知道了", "前往AppStroe"}), window_);
    isAllreadyShowUpdateMsg_ = true;
}

AlertController* AppDelegate::makeUpgradeAlert(const QString& versionName,
                                               const QStringList& buttons) {
    auto* alert = new AlertController("更新通知", versionName);
    for (int i = 0; i < buttons.size(); ++i) {
        const bool cancel = buttons.size() > 1 && i == 0;
        alert->addAction(
            buttons[i],
            cancel ? AlertController::ActionStyle::Cancel : AlertController::ActionStyle::Default,
            boundTo(this,
                    [this](int index, const QString&) { alertViewClickedButtonAtIndex(index); }));
    }
    return alert;
}

void AppDelegate::alertViewClickedButtonAtIndex(int buttonIndex) {
    const int storeButton = isForceUpdate_ ? 0 : 1;
    if (buttonIndex != storeButton) return;
    Application::shared().openURL(
        QUrl("itms-apps://itunes.apple.com/app/id" + Settings::value("VANTIRO_APP_STORE_ID")));
}
