/*
 * Runs the user's own page: a header picture with a round avatar, the name and a message button on
 * it, and a menu table below for wallet, team, verification, feedback, customer service and
 * settings. Each appearance asks for the unread message state and reloads the profile, whose
 * answer fills the header and the wallet and verification details. Taps on the avatar, the message
 * button and the wallet, team and verification rows first check the stored role. An employer goes
 * to showCompA(), anyone else to the chosen screen, and an unknown role is looked up first.
 * Screens opened through push() hide the bottom bar.
 */
#include "account/MyViewController.h"

#include <QJsonObject>
#include <QUrl>

#include "account/AuthSuccessViewController.h"
#include "account/AuthenticationViewController.h"
#include "account/CustomerServiceEntry.h"
#include "account/FeedbackViewController.h"
#include "account/SettingViewController.h"
#include "account/UploadSuccessViewController.h"
#include "account/UserInfoViewController.h"
#include "kits/AnalyticsKit.h"
#include "kits/ImageLoader.h"
#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ButtonSuperscript.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/MessagStateRequestTool.h"
#include "services/MoneyText.h"
#include "services/OtherCell.h"
#include "services/Role.h"
#include "services/VTNetworkingTool.h"
#include "shell/CheckIdentityTool.h"
#include "teams/TeamListViewController.h"

namespace {
constexpr const char* kMenuCellIdentifier = "otherCell";
constexpr int kMenuGroupGap = 8;
constexpr double kSectionFooterHeight = 0.01;

// The verification states that mean "not verified yet".
bool notVerified(const QString& state) {
    // The literal texts "(null)" and "<null>" count as not verified, along with the empty text and
    // "0".
    return state.isEmpty() || state == QLatin1String("0") || state == QLatin1String("(null)") ||
           state == QLatin1String("<null>");
}
}  // namespace

MyViewController::MyViewController(QObject* parent) : RootViewController(parent) {}

QString MyViewController::walletText(const PersonalModel* person) {
    // The balance is formatted by moneyText::twoDecimals; with no profile yet, it is given an
    // undefined JSON value.
    return QString("余额 %1元")
        .arg(moneyText::twoDecimals(person ? person->walletBalance : QJsonValue()));
}

QString MyViewController::identityText(const PersonalModel* person) {
    // The states are: not verified (empty, "0" or a null text), "1" verified, "2" or "-1" failed,
    // and "3" in progress. Any other value leaves the detail blank.
    const QString state = person ? person->authenticationState : QString();
    if (notVerified(state)) return "未认证";
    if (state == QLatin1String("1")) return "已认证";
    if (state == QLatin1String("2") || state == QLatin1String("-1")) return "认证失败";
    if (state == QLatin1String("3")) return "认证中";
    return QString();
}

void MyViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("我的");
    // This page draws its own header, so the navigation bar is hidden here and again in
    // viewWillAppear().
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    creatUserInfoView();
    // The customer service entry asks for the name only when it needs it, so a profile loaded
    // later is still used; before any profile, it gets an empty name.
    serviceEntry_ =
        new CustomerServiceEntry(this, [this] { return person_ ? person_->usrName : QString(); });
    // Titles and picture names are parallel lists of three sections with 2, 1 and 3 rows. The
    // index paths tested below, such as (2, 1) for customer service, depend on this order.
    titleArray_ = {
        {"我的钱包", "我的团队"}, {"个人资料认证"}, {"意见反馈", "联系客服", "系统设置"}};
    imageArray_ = {
        {"my_wallet", "my_team"}, {"my_person"}, {"my_opinion", "my_Customer", "my_setup"}};

    // The table starts right under the header and ends at the top of the tab bar.
    const int headerBottom = infoImageView_->geometry().bottom() + 1;
    tableView_ = new TableView(TableView::StylePlain, view());
    tableView_->setObjectName("myTable");
    tableView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    tableView_->registerCell(kMenuCellIdentifier, [](const QString& identifier) {
        return new OtherCell(TableCell::StyleValue1, identifier);
    });
    tableView_->setGeometry(0, headerBottom, Screen::width(),
                            Screen::height() - look::kTabBarHeight - headerBottom);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    tableView_->reloadData();
    // The header goes on once its views are set up.
    infoImageView_->setParent(view());
    infoImageView_->show();

    // The unread count arrives by this notification and becomes the badge on the message button.
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kMessageUnreadState,
        [this](const Notification& n) { messageStateResult(n); });
}

void MyViewController::creatUserInfoView() {
    const int w = Screen::width();
    infoImageView_ = new Label();
    infoImageView_->setObjectName("infoImageView");
    // Sizes follow a 720-wide design: on a 360-wide screen the header is 150 high and the avatar
    // 55 across, centred in the header.
    infoImageView_->setGeometry(0, 0, w, w * 300 / 720);
    infoImageView_->setScaledContents(true);
    infoImageView_->setPixmap(AppImages::imageNamed("wo"));

    const int side = w * 110 / 720;
    userIcon_ = new RoundPictureLabel(infoImageView_);
    userIcon_->setObjectName("userIcon");
    userIcon_->setGeometry((w - side) / 2, (infoImageView_->height() - side) / 2, side, side);
    userIcon_->setScaledContents(true);
    userIcon_->setPixmap(AppImages::imageNamed("touxiang"));
    Gestures::onTap(userIcon_, [this] { iconImageClick(); });

    // One line across the header, inside the margin that the rows below keep: a name too
    // long for it ends with "…".
    nameLabel_ = new Label(infoImageView_);
    // The name stays as dashes until a profile arrives.
    nameLabel_->setText("---（--）");
    nameLabel_->setObjectName("nameLabel");
    nameLabel_->setGeometry(look::kRowMargin, userIcon_->geometry().bottom() + 1 + 5,
                            w - 2 * look::kRowMargin, 20);
    nameLabel_->setAlignment(Qt::AlignCenter);
    nameLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    nameLabel_->setStyleSheet("color: white;");

    messageButton_ = new QPushButton(infoImageView_);
    messageButton_->setObjectName("messageButton");
    messageButton_->setGeometry(w - 18 - 22, 32, 22, 22);
    messageButton_->setIcon(AppImages::imageNamed("xiaoxi"));
    messageButton_->setIconSize(QSize(22, 22));
    messageButton_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // A transparent 40 × 40 button around the 22 × 22 icon widens the tap target. It is made
    // later, so it lies over the icon, and both lead to messageClick().
    messageTapArea_ = new QPushButton(infoImageView_);
    messageTapArea_->setObjectName("messageTapArea");
    messageTapArea_->setGeometry(w - 10 - 40, 20, 40, 40);
    messageTapArea_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    for (QPushButton* button : {messageButton_.data(), messageTapArea_.data()})
        connect(button, &QPushButton::clicked, this, &MyViewController::messageClick);
}

void MyViewController::viewWillAppear(bool animated) {
    RootViewController::viewWillAppear(animated);
    // The unread state is requested on every appearance, and the navigation bar is hidden again
    // each time.
    MessagStateRequestTool::sharedInstance()->requestMsgState();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void MyViewController::viewDidAppear(bool animated) {
    RootViewController::viewDidAppear(animated);
    // The profile is reloaded every time the page has appeared.
    loadProfile();
}

void MyViewController::loadProfile() {
    // The user id is read from the stored defaults and sent as the request's only field.
    const qint64 userId = storedInteger(StoredKey::kUserID);
    netWorkingTool_ = VTNetworkingTool::sharedInstance();
    // Each request takes a new ticket, and only the latest answer is applied. If loads 1 and 2
    // overlap and load 1 answers last, its ticket no longer equals profileTicket_, so it is
    // dropped.
    const quint64 ticket = ++profileTicket_;
    // A refused profile leaves the page as it is, without a toast.
    api_.post("User/GetDetailUsrMsg", QJsonObject{{"userId", userId}})
        .answered([this, ticket](const QJsonObject& answer) {
            if (ticket != profileTicket_) return;
            const QJsonValue profile = Envelope::payload(answer);
            // A failed envelope, or a payload that is not an object, keeps the old profile.
            if (!Envelope::succeeded(answer) || !profile.isObject()) return;
            // A new model replaces person_ each time, and the table's details read from it on
            // reload.
            person_ = PersonalModel::personalModelWithDic(profile.toObject());
            refreshInfo();
        });
}

void MyViewController::refreshInfo() {
    if (!person_) return;
    // The avatar loads only when a portrait address exists, and the current picture is shown in
    // the meantime.
    if (!person_->HeadPortrait.isEmpty())
        ImageLoader::shared().setImage(userIcon_, QUrl(person_->HeadPortrait), userIcon_->pixmap());
    // An empty name shows as dashes on screen.
    const QString name = person_->usrName.isEmpty() ? QString("---") : person_->usrName;
    nameLabel_->setText(name);
    auto& defaults = UserDefaults::standardUserDefaults();
    // A missing name is kept as the empty text.
    defaults.setObject(person_->usrName.isNull() ? QString("") : person_->usrName,
                       StoredKey::kUserName);
    defaults.synchronize();
    // Reloading refreshes the wallet and verification details.
    tableView_->reloadData();
}

void MyViewController::messageStateResult(const Notification& notification) {
    // Nothing happens once the button is gone; the count is taken from the notification's object
    // by MessagStateRequestTool.
    if (messageButton_)
        buttonSuperscript::showSuperscript(
            messageButton_, MessagStateRequestTool::unreadCount(notification.object));
}

void MyViewController::restartColorEggCount() {
    auto& defaults = UserDefaults::standardUserDefaults();
    // Each tap on the avatar, the message button or any row writes this counter back to "0".
    defaults.setObject("0", StoredKey::kColorEggCount);
    defaults.synchronize();
}

void MyViewController::iconImageClick() {
    AnalyticsKit::event("click_userCenter");
    checkUserTypeWhenPushTo(Profile);
    restartColorEggCount();
}

void MyViewController::messageClick() {
    checkUserTypeWhenPushTo(Messages);
    restartColorEggCount();
}

void MyViewController::checkUserTypeWhenPushTo(int target) {
    const Role type = Role::stored();
    // A stored role decides at once. Only an unknown role calls CheckIdentityTool, after which the
    // role is read again; if it is still unknown, showIDAlert() runs instead of any screen.
    if (!type.isNone()) {
        if (type.isEmployer())
            showCompA();
        else
            turnToViewController(target);
        return;
    }
    CheckIdentityTool::shareIdentityTool()->checkIdentityToolBlock(boundTo(this, [this, target] {
        const Role role = Role::stored();
        if (role.isNone())
            showIDAlert();
        else if (role.isEmployer())
            showCompA();
        else
            turnToViewController(target);
    }));
}

void MyViewController::turnToViewController(int target) {
    switch (target) {
        case Messages:
            AnalyticsKit::event("click_otherMsg");
            // The messages and wallet screens are made from a class name, and push() ignores a
            // null result.
            push(ClassRegistry::create("MessageListViewController"));
            break;
        case Profile:
            push(new UserInfoViewController());
            break;
        case Teams:
            push(new TeamListViewController());
            break;
        case Wallet:
            AnalyticsKit::event("click_wallet");
            push(ClassRegistry::create("WalletViewController"));
            break;
        case Identity:
            AnalyticsKit::event("click_personIdentity");
            openIdentity();
            break;
        // Unknown targets open nothing.
        default:
            break;
    }
}

void MyViewController::openIdentity() {
    // The verification screens need the profile; before it loads, a one-second toast asks the user
    // to retry.
    if (!person_) {
        HUDTool::showErrorOnTheWindow("未加载出个人信息，请重试", 1.0);
        return;
    }
    const QString state = person_->authenticationState;
    // Not verified and failed both open the form with the profile, so a failed check can be tried
    // again.
    if (notVerified(state) || state == QLatin1String("2") || state == QLatin1String("-1")) {
        auto* screen = new AuthenticationViewController();
        screen->setPerson(person_);
        push(screen);
    } else if (state == QLatin1String("1")) {
        auto* screen = new AuthSuccessViewController();
        screen->setName(person_->authenticationUserName);
        screen->setCerID(person_->codeNbr);
        push(screen);
    } else if (state == QLatin1String("3")) {
        auto* screen = new UploadSuccessViewController();
        screen->setIsToShowLeft(true);
        push(screen);
    }
}

void MyViewController::push(ViewController* screen) {
    if (!screen) return;
    // The flag is on only while pushOrDelete() runs and is turned off right after, so it applies
    // to this push alone.
    setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
    setHidesBottomBarWhenPushed(false);
}

int MyViewController::numberOfSectionsInTableView(TableView*) {
    return int(titleArray_.size());
}

int MyViewController::numberOfRowsInSection(TableView*, int section) {
    // value() turns a section outside the list into zero rows.
    return int(titleArray_.value(section).size());
}

TableCell* MyViewController::cellForRowAtIndexPath(TableView* tableView,
                                                   const IndexPath& indexPath) {
    // The identifier was registered in viewDidLoad() to make an OtherCell of the value style.
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kMenuCellIdentifier);
    cell->setAccessoryType(TableCell::AccessoryDisclosureIndicator);
    cell->textLabel()->setText(titleArray_.value(indexPath.section).value(indexPath.row));
    cell->textLabel()->setStyleSheet(QString("color: %1;").arg(look::kDarkText));
    cell->imageView()->setPixmap(
        AppImages::imageNamed(imageArray_.value(indexPath.section).value(indexPath.row)));
    QString detail;
    // Only the wallet row (0, 0) and the verification row (1, 0) show a detail; every other row
    // gets an empty one.
    if (indexPath == IndexPath{0, 0}) detail = walletText(person_.get());
    if (indexPath == IndexPath{1, 0}) detail = identityText(person_.get());
    cell->detailTextLabel()->setText(detail);
    cell->detailTextLabel()->setStyleSheet(QString("color: %1;").arg(look::kFaintText));
    const bool withLine = indexPath == IndexPath{0, 0} || indexPath == IndexPath{1, 0};
    // Those same two rows get the grey separator, and the others a default-constructed QColor.
    cell->setSeparatorColor(withLine ? colorHex::colorWithHexString("#E2E2E2") : QColor());
    cell->setSeparatorInset(QMargins(50, 0, 0, 0));
    return cell;
}

qreal MyViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return look::kRowHeight;
}

qreal MyViewController::heightForHeaderInSection(TableView*, int) {
    // Sections are 8 apart, and each header view is filled with the page colour so the gap matches
    // the page.
    return kMenuGroupGap;
}

qreal MyViewController::heightForFooterInSection(TableView*, int) {
    // The footer is 0.01 high, next to nothing.
    return kSectionFooterHeight;
}

QWidget* MyViewController::viewForHeaderInSection(TableView*, int) {
    auto* header = new QWidget();
    header->resize(Screen::width(), kMenuGroupGap);
    fillBackground(header, colorHex::colorWithHexString(look::kPageBackground));
    return header;
}

void MyViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Any row tap resets the counter and deselects the row with animation before acting.
    restartColorEggCount();
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Settings, customer service and feedback open directly, while team, wallet and verification
    // go through the role check first.
    if (indexPath == IndexPath{2, 2}) {
        push(new SettingViewController());
    } else if (indexPath == IndexPath{2, 1}) {
        if (serviceEntry_) serviceEntry_->showSheet();
    } else if (indexPath == IndexPath{2, 0}) {
        push(new FeedbackViewController());
    } else if (indexPath == IndexPath{0, 1}) {
        checkUserTypeWhenPushTo(Teams);
    } else if (indexPath == IndexPath{0, 0}) {
        checkUserTypeWhenPushTo(Wallet);
    } else if (indexPath == IndexPath{1, 0}) {
        checkUserTypeWhenPushTo(Identity);
    }
}
