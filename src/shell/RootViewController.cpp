#include "shell/RootViewController.h"

#include "kits/PushKit.h"
#include "messages/MessageListViewController.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "registration/IDView.h"
#include "registration/IdentityModel.h"
#include "registration/PersonNameViewController.h"
#include "registration/RoleAnswer.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTAlertView.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"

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
    NotificationCenter::defaultCenter().addObserver(this, "dismissView",
                                                    [this](const Notification&) { backToView(); });
    QWidget* root = view();
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, colorHex::colorWithHexString("#f0f0f0"));
    root->setPalette(pal);
    root->setAutoFillBackground(true);
}

void RootViewController::creatCustomNaviBar() {
    if (customNavBar_) return;
    auto* bar = new CustomNaviBar(QRect(0, 0, Screen::width(), 64), view());
    customNavBar_ = bar;
    bar->show();
    bar->raise();
}

std::shared_ptr<IdentityModel> RootViewController::identityModel() {
    if (!identityModel_) identityModel_ = std::make_shared<IdentityModel>();
    return identityModel_;
}

void RootViewController::isShowIdentity() {
    const QString type = UserDefaults::standardUserDefaults().stringForKey("type");
    if (type.isEmpty() || type == QLatin1String("NO"))
        callCheckIdentity();
    else if (type == QLatin1String("compA"))
        showCompA();
}

void RootViewController::callCheckIdentity() {
    const QPointer<RootViewController> self(this);
    VTNetworkingTool::sharedInstance()->post(
        "User/checkIdentity", {{"userID", RoleAnswer::storedUserId()}}, false,
        [self](const QJsonObject& answer) {
            if (!Envelope::succeeded(answer)) {
                RoleAnswer::showRefusal(answer);
                return;
            }
            const QString type = RoleAnswer::store(Envelope::payload(answer));
            if (!self) return;
            if (type == QLatin1String("NO"))
                self->showIDAlert();
            else if (type == QLatin1String("compA"))
                self->showCompA();
        });
}

void RootViewController::showIDAlert() {
    // A second overlay replaces the first, which would otherwise stay with nothing to
    // remove it.
    if (idAlert_) delete idAlert_.data();
    auto* overlay = new IDView();
    idAlert_ = overlay;
    QPalette pal = overlay->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0, qRound(0.7 * 255)));
    overlay->setPalette(pal);
    overlay->setGeometry(Screen::bounds());
    ViewController* root = applicationRoot();
    if (root && root->inherits("VTTabbarController")) {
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
    QString type = "compA";
    qint32 index = 2;
    if (tag == 1001) {
        type = "master";
        index = 0;
    } else if (tag == 1002) {
        type = "compB";
        index = 1;
    }
    identityModel()->setType(type);
    auto* first = new PersonNameViewController();
    auto* navigation = new NavigationController(first);
    first->setID(index);
    first->setIdentityModel(identityModel());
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
        const QString userId = UserDefaults::standardUserDefaults().stringForKey("userID");
        alias = userId.isNull() ? std::nullopt : std::optional<QString>(userId);
    }
    PushKit::shared().setTags(std::nullopt, alias);
}

void RootViewController::pushMsgListController() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* messages = new MessageListViewController();
    setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(messages, true);
    setHidesBottomBarWhenPushed(false);
}
