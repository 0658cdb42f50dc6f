/*
 * Builds the registration wizard's invitation page and runs each invite tap as a chain of steps.
 * inviteBtnClick maps a tile's tag to a channel code, and callInvitationMaster fetches that
 * channel's share record into retDict_. getShortParam then fetches the short parameter into
 * paramString_, and actOn builds link_ from both and either shares to WeChat or QQ or pushes the
 * address-book or QR code screen. Each step starts the next only from its success callback, so
 * within one tap these fields are written before they are read. The "完成" button goes through a
 * confirmation alert to finish, which posts the notification that leaves the wizard.
 */
#include "teams/InviteWayViewController.h"

#include <QJsonArray>

#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Gestures.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "shell/IdentityModel.h"
#include "teams/InvitationShare.h"
#include "teams/MobileViewController.h"
#include "teams/QRCodeViewController.h"

namespace {
struct Tile {
    int tag;
    const char* icon;
    const char* title;
};
// Each tag is kept on its tile as the object name and the "tag" property, and inviteBtnClick and
// tileWithTag rely on these four values.
constexpr Tile kTiles[] = {{1001, "shouji", "手机通讯录邀请"},
                           {1002, "weixin", "微信邀请"},
                           {1003, "qq", "qq邀请"},
                           {1004, "erweima", "二维码邀请"}};
constexpr int kTileHeight = 70;
constexpr int kTileGap = 15;
constexpr int kDoneHeight = 50;
}  // namespace

InviteWayViewController::InviteWayViewController(QObject* parent) : RootViewController(parent) {}

void InviteWayViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    navigationgBar();
    setUI();
}

void InviteWayViewController::navigationgBar() {
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("团队注册");
}

void InviteWayViewController::setUI() {
    const int W = Screen::width();
    const int H = Screen::height();
    auto* scroll = new ScrollView(view());
    scroll->setObjectName("inviteScrollView");
    scroll->setGeometry(0, look::kNavigationBarHeight, W,
                        H - look::kNavigationBarHeight - kDoneHeight);
    scroll->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    scroll->show();
    scrollView_ = scroll;
    QWidget* content = scroll->contentView();

    auto* prompt = new Label("您的团队需要成员,请邀请您的团队成员加入进来吧", content);
    prompt->setObjectName("promptLabel");
    prompt->setFont(Fonts::systemFont(look::kQuestionFontSize));
    prompt->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    prompt->setFixedWidth(300);
    prompt->adjustSize();
    prompt->move((W - 300) / 2, 41);
    prompt->show();

    // Tiles start 33 below the wrapped prompt and repeat every 85 (70 high plus a 15 gap). With a
    // 40-high prompt the first tile sits at 114 and the fourth at 369.
    int top = prompt->y() + prompt->height() + 33;
    for (const Tile& tile : kTiles) {
        auto* box = new QWidget(content);
        box->setObjectName(QStringLiteral("tile%1").arg(tile.tag));
        box->setProperty("tag", tile.tag);
        // A plain QWidget paints a style-sheet background only when this attribute is set.
        box->setAttribute(Qt::WA_StyledBackground, true);
        // The ID selector keeps the border and the corner radius on the box itself instead of
        // letting them cascade to its labels.
        box->setStyleSheet(QStringLiteral("QWidget#tile%1 { background: %2; border: 1px solid %3;"
                                          " border-radius: %4px; }")
                               .arg(tile.tag)
                               .arg(look::kWhite, look::kCardBorder)
                               .arg(look::kSmallCornerRadius));
        box->setGeometry(15, top, W - 30, kTileHeight);
        auto* icon = new Label(box);
        icon->setPixmap(AppImages::imageNamed(tile.icon));
        icon->setScaledContents(true);
        icon->setGeometry(24, (kTileHeight - 28) / 2, 28, 28);
        auto* label = new Label(QString::fromUtf8(tile.title), box);
        label->setFont(Fonts::systemFont(look::kTitleFontSize));
        label->setStyleSheet(
            QString("color: %1; background: transparent; border: none;").arg(look::kBodyText));
        // The title starts at 70, right of the 28-wide icon, and is W - 150 wide so that it stops
        // before the arrow, whose right edge is 22 inside the tile.
        label->setGeometry(24 + 28 + 18, 0, W - 30 - 70 - 50, kTileHeight);
        auto* arrow = new Label(box);
        arrow->setPixmap(AppImages::imageNamed("Arrow"));
        arrow->setScaledContents(true);
        arrow->setStyleSheet("border: none;");
        arrow->setGeometry(W - 30 - 22 - 22, (kTileHeight - 22) / 2, 22, 22);
        const int tag = tile.tag;
        Gestures::onTap(box, boundTo(this, [this, tag] { inviteBtnClick(tag); }));
        box->show();
        top += kTileHeight + kTileGap;
    }
    // The last gap is taken back and 36 is added as a bottom margin. After four tiles starting at
    // 114, top is 454 and the content is 475 high.
    content->resize(W, top - kTileGap + 36);
    scroll->setContentSize(QSizeF(W, top - kTileGap + 36));

    auto* done = new QPushButton("完成", view());
    done->setObjectName("doneButton");
    done->setFocusPolicy(Qt::NoFocus);
    done->setStyleSheet(QString("QPushButton { color: white; border: none; background: %1; }")
                            .arg(look::kBrandOrange));
    done->setGeometry(0, H - kDoneHeight, W, kDoneHeight);
    connect(done, &QPushButton::clicked, this, [this] { nextStep(); });
    done->show();
    doneButton_ = done;
}

QWidget* InviteWayViewController::tileWithTag(int tag) const {
    // Tiles are found by the object name that setUI gives them; before setUI runs there is no
    // scroll view and the result is null.
    return scrollView_ ? scrollView_->findChild<QWidget*>(QStringLiteral("tile%1").arg(tag))
                       : nullptr;
}

void InviteWayViewController::inviteBtnClick(int tag) {
    switch (tag) {
        case 1001:
            callInvitationMaster(InvitationShare::kAddressBook);
            break;
        case 1002:
            callInvitationMaster(InvitationShare::kWeChat);
            break;
        case 1003:
            callInvitationMaster(InvitationShare::kQQ);
            break;
        // Any tag outside 1001 to 1003 is treated as the QR code tile.
        default:
            callInvitationMaster(InvitationShare::kQRCode);
            break;
    }
}

void InviteWayViewController::connectionFailed() {
    HUDTool::showErrorOnTheWindow(QStringLiteral("连接失败"), 1.5);
}

void InviteWayViewController::callInvitationMaster(int channel) {
    // Asks for the record of this one channel ("type"); every tap asks again.
    api_.post("MobileBusi/GetShareInfoResponse", {{"type", channel}, {"kind", 1}})
        .overlay()
        .done([this, channel](const QJsonObject& answer) {
            const QJsonArray list = Envelope::payload(answer).toArray();
            // An empty list ends the tap without any message.
            if (list.isEmpty()) return;
            retDict_ = list.first().toObject();
            getShortParam(channel);
        })
        .fail([] { connectionFailed(); });
}

void InviteWayViewController::getShortParam(int channel) {
    // The ids are sent here as JSON numbers, with isTeam as 1, and the whole object travels as
    // indented JSON text in the "data" field.
    const QJsonObject data{{"invitecode", JsonValue::integerValue(identityModel()->userId())},
                           {"compId", JsonValue::integerValue(teamId_)},
                           {"isUrl", 1},
                           {"isTeam", 1},
                           {"isSec", 0}};
    api_.post("Frame/getShortParam", {{"data", InvitationShare::dictionaryToJson(data)}})
        .overlay()
        .done([this, channel](const QJsonObject& answer) {
            // An answer that is neither text nor number leaves paramString_ empty; the tap still
            // goes on, and the link then ends in "p=".
            paramString_ = InvitationShare::shortParamOf(Envelope::payload(answer));
            actOn(channel);
        })
        .fail([] { connectionFailed(); });
}

void InviteWayViewController::actOn(int channel) {
    // link_ is set before the branch because the share and the pushed screens read the field
    // instead of taking the link as an argument.
    link_ = InvitationShare::linkWith(retDict_.value("linkUrl").toString(), paramString_);
    if (link_.isEmpty()) {
        // The record names no page: nothing to share.
        HUDTool::showErrorOnTheWindow(QStringLiteral("分享失败"), 1.0);
        return;
    }
    // Channel codes other than the three named ones open the QR code screen.
    if (channel == InvitationShare::kQQ)
        qqInvite();
    else if (channel == InvitationShare::kWeChat)
        weixinInvite();
    else if (channel == InvitationShare::kAddressBook)
        turnToMobieMethod();
    else
        turnToQRCode();
}

void InviteWayViewController::weixinInvite() {
    share(InvitationShare::kWeChat);
}

void InviteWayViewController::qqInvite() {
    share(InvitationShare::kQQ);
}

void InviteWayViewController::share(int channel) {
    const std::shared_ptr<IdentityModel> model = identityModel();
    // $COMP$ takes the model's pdName and $USER$ the user name. In the description, $SN$ takes the
    // user name and $linkUrl$ the full link, with replacements run in list order.
    const QString title =
        InvitationShare::filled(retDict_.value("title").toString(),
                                {{"$COMP$", model->pdName()}, {"$USER$", model->userName()}});
    const QString description = InvitationShare::filled(
        retDict_.value("content").toString(), {{"$SN$", model->userName()}, {"$linkUrl$", link_}});
    InvitationShare::shareWebPage(channel, title, description, retDict_.value("iconUrl").toString(),
                                  link_);
}

void InviteWayViewController::turnToMobieMethod() {
    auto* mobile = new MobileViewController();
    // Only the team ID is passed here; this path sets no invite code.
    mobile->setTeamID(teamId_);
    // The address book fills only the link: the inviter's name goes in here.
    mobile->setMsgContent(InvitationShare::filled(retDict_.value("content").toString(),
                                                  {{"$SN$", identityModel()->userName()}}));
    mobile->setTargetURL(link_);
    pushOrDelete(mobile, OnlyFromTop | HidingTabBar);
}

void InviteWayViewController::turnToQRCode() {
    auto* code = new QRCodeViewController();
    code->setTeamID(teamId_);
    // The QR code screen gets the same link that the share channels use.
    code->setUrlStr(link_);
    pushOrDelete(code, OnlyFromTop | HidingTabBar);
}

void InviteWayViewController::nextStep() {
    alertView();
}

void InviteWayViewController::alertView() {
    // The buttons are indexed from 0 in the order given: 0 is "我已邀请" and 1 is "取消".
    auto* alert = new VTAlertView("温馨提示", "如果当前团队下成员小于2人,会导致\n无法接单", 1, 2,
                                  view(), {"我已邀请", "取消"});
    alert->setButtonColor(colorHex::colorWithHexString(look::kLightGreyText), 0);
    alert->setButtonColor(colorHex::colorWithHexString("#ff7500"), 1);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        // Only the first button ends the wizard; the second does nothing further here.
        if (index == 0) finish();
    }));
}

void InviteWayViewController::finish() {
    ApplicationDelegate* delegate = Application::shared().delegate();
    // Any link of this chain may be missing, and a missing root counts as no tab bar, so
    // kChangeRoot is posted.
    Window* window = delegate ? delegate->window() : nullptr;
    ViewController* root = window ? window->rootViewController() : nullptr;
    // The notification's receivers may tear this controller down before post returns; the guard
    // stops finish from touching it afterwards.
    const QPointer<InviteWayViewController> self(this);
    NotificationCenter::defaultCenter().post(root && root->inherits("VTTabbarController")
                                                 ? NotificationName::kDismissView
                                                 : NotificationName::kChangeRoot);
    if (!self) return;
    if (NavigationController* navigation = navigationController())
        navigation->dismissViewController(true);
}
