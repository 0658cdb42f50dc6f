#include "shell/RootViewController.h"

#include <memory>
#include <optional>

#include "kits/PushKit.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/FillBackground.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Look.h"
#include "services/ProgressHUD.h"
#include "services/Role.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "shell/IDView.h"
#include "shell/IdentityModel.h"
#include "shell/RoleAnswer.h"

namespace {
// The root screen of the application delegate's window, or nullptr.
ViewController* applicationRoot() {
    ApplicationDelegate* delegate = Application::shared().delegate();
    Window* window = delegate ? delegate->window() : nullptr;
    return window ? window->rootViewController() : nullptr;
}
}  // namespace

RootViewController::RootViewController(QObject* parent) : ViewController(parent) {}

RootViewController::~RootViewController() {
    // The overlay lives in the tab bar's view; it must not call a screen that is gone.
    if (idAlert_ && idAlert_->identityDelegate() == this) idAlert_->setIdentityDelegate(nullptr);
    // One that never found the main screen belongs to nothing else.
    if (idAlert_ && !idAlert_->parent()) delete idAlert_.data();
}

void RootViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    NotificationCenter::defaultCenter().addObserver(this, NotificationName::kDismissView,
                                                    [this](const Notification&) { backToView(); });
    QWidget* root = view();
    fillBackground(root, colorHex::colorWithHexString(look::kPageBackground));
}

void RootViewController::creatCustomNaviBar() {
    if (customNavBar_) return;
    auto* bar = new CustomNaviBar(QRect(0, 0, Screen::width(), look::kNavigationBarHeight), view());
    customNavBar_ = bar;
    bar->show();
    bar->raise();
}

std::shared_ptr<IdentityModel> RootViewController::identityModel() {
    if (!identityModel_) identityModel_ = std::make_shared<IdentityModel>();
    return identityModel_;
}

void RootViewController::isShowIdentity() {
    const Role role = Role::stored();
    if (role.isNone())
        callCheckIdentity();
    else if (role.isEmployer())
        showCompA();
}

void RootViewController::callCheckIdentity() {
    // The role is stored also after the screen went, but only for the sign-in it was asked
    // for: a sign-out (which keeps the user id) or another user's sign-in in between wins.
    const QString userID = storedText(StoredKey::kUserID);
    const QString online = storedText(StoredKey::kIsOnline);
    auto stored = std::make_shared<std::optional<QString>>();
    roleApi_.post("User/checkIdentity", {{"userID", RoleAnswer::storedUserId()}})
        .detached()
        .doneEvenIfGone([userID, online, stored](const QJsonObject& answer) {
            if (storedText(StoredKey::kUserID) != userID ||
                storedText(StoredKey::kIsOnline) != online)
                return;
            *stored = RoleAnswer::store(Envelope::payload(answer));
        })
        .answered([this, stored](const QJsonObject& answer) {
            if (!Envelope::succeeded(answer)) {
                RoleAnswer::showRefusal(answer);
                return;
            }
            if (!*stored) return;
            // Only an answer that names no role brings the overlay; one without a type
            // does not.
            if (**stored == QLatin1String(Role::kNone))
                showIDAlert();
            else if (Role(**stored).isEmployer())
                showCompA();
        });
}

void RootViewController::showIDAlert() {
    ViewController* root = applicationRoot();
    const bool onTabBar = root && root->inherits("VTTabbarController");
    // One prompt in the whole app: while one stands over the main screen (shown by this
    // screen or by another's role check), it stays the only one.
    if (onTabBar) {
        for (const IDView* shown : root->view()->findChildren<IDView*>(Qt::FindDirectChildrenOnly))
            if (!shown->isHidden()) return;
    }
    // A second overlay replaces the first, which would otherwise stay with nothing to
    // remove it.
    if (idAlert_) delete idAlert_.data();
    auto* overlay = new IDView();
    idAlert_ = overlay;
    QPalette pal = overlay->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0, qRound(0.7 * 255)));
    overlay->setPalette(pal);
    overlay->setGeometry(Screen::bounds());
    if (onTabBar) {
        overlay->setParent(root->view());
        overlay->show();
        overlay->raise();
    }
    overlay->setIdentityDelegate(this);
}

void RootViewController::showCompA() {
    const QString message =
        "金主您好，当前我们暂时未开放雇主相关功能，所以您无法在市场中接单， 请您登录" +
        Settings::webBaseUrl() + "进行管理操作。";
    auto* alert =
        new VTAlertView("Tavik提醒", message, 1, 2, Application::shared().keyWindow(), {"好的"});
    alert->showWithCompletion([](VTAlertView*, qint64) {});
}

void RootViewController::identityInfo(qint64 tag) {
    QString type = Role::kCompA;
    qint32 index = 2;
    if (tag == 1001) {
        type = Role::kMaster;
        index = 0;
    } else if (tag == 1002) {
        type = Role::kCompB;
        index = 1;
    }
    identityModel()->setType(type);
    // The wizard's first step comes from the registration screens, made by name.
    auto* first =
        qobject_cast<RootViewController*>(ClassRegistry::create("PersonNameViewController"));
    if (!first) return;
    first->setID(index);
    first->setIdentityModel(identityModel());
    auto* navigation = new NavigationController(first);
    navigation->setNavigationBarHidden(true);
    presentViewController(navigation, true);
}

void RootViewController::backToView() {
    if (!idAlert_) return;
    idAlert_->hide();
    idAlert_->setParent(nullptr);
    idAlert_->deleteLater();
}

void RootViewController::setNotikAlias(bool online) {
    std::optional<QString> alias = QString("");
    if (online) {
        const QString userId = storedText(StoredKey::kUserID);
        alias = userId.isNull() ? std::nullopt : std::optional<QString>(userId);
    }
    PushKit::shared().setTags(std::nullopt, alias);
}

void RootViewController::pushMsgListController() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    ViewController* messages = ClassRegistry::create("MessageListViewController");
    if (!messages) return;
    setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(messages, true);
    setHidesBottomBarWhenPushed(false);
}
