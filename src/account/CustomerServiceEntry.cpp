/*
 * Offers a screen's customer-service sheet, with online chat or the hotline. Chat signs the user
 * in to the chat kit, waits for its login notifications, then asks for agent groups and pushes a
 * chat room, after a choice when there is more than one group. isFirstClick_ blocks a second start
 * until the login fails, the group request fails or a group list has been handled. The entry is
 * parented to the screen, and its bound blocks stop once it is gone.
 */
#include "account/CustomerServiceEntry.h"

#include <QApplication>
#include <QUrl>

#include "chat/KFChatRoomViewController.h"
#include "chat/files/KFProfileManager.h"
#include "kits/ChatKit.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "services/AppKeys.h"
#include "services/HUDTool.h"

const QString CustomerServiceEntry::kPersonaName = QStringLiteral("Tavik");
const QString CustomerServiceEntry::kHotline = QStringLiteral("400-880-6655");

CustomerServiceEntry::CustomerServiceEntry(ViewController* screen,
                                           std::function<QString()> userName)
    : QObject(screen), screen_(screen), userName_(std::move(userName)) {
    // A 20-point indicator centred on the screen's view, as sized when the entry is made.
    indicatorView_ = new ActivityIndicatorView(screen->view());
    indicatorView_->setObjectName(QStringLiteral("serviceIndicator"));
    indicatorView_->setGeometry((screen->view()->width() - 20) / 2,
                                (screen->view()->height() - 20) / 2, 20, 20);
    auto& center = NotificationCenter::defaultCenter();
    // Login answers arrive only as these notifications, observed for the life of this entry.
    center.addObserver(this, ChatKit::kLoginSucceed,
                       [this](const Notification&) { loginSuccess(); });
    center.addObserver(this, ChatKit::kLoginErrorUser,
                       [this](const Notification&) { loginFaile(); });
}

void CustomerServiceEntry::showSheet() {
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addAction(kPersonaName + QStringLiteral("--在线客服"),
                     AlertController::ActionStyle::Default,
                     boundTo(this, [this](int, const QString&) { startChat(); }));
    sheet->addAction(QStringLiteral("客服电话：") + kHotline, AlertController::ActionStyle::Default,
                     boundTo(this, [this](int, const QString&) { callHotline(); }));
    sheet->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    sheet->show();
}

void CustomerServiceEntry::startChat() {
    // Repeated taps while a login is pending do nothing.
    if (!isFirstClick_) return;
    isFirstClick_ = false;
    indicatorView_->startAnimating();
    // The stored user id names both the file profile and the chat user, and the display name is
    // read at this moment.
    const QString userId = storedText(StoredKey::kUserID);
    // The file pickers list the folders of the user signed in to the chat.
    KFProfileManager::sharedInstance().loadProfile(userId);
    ChatKit::sharedInstance()->registerUser(Settings::value("VANTIRO_CHAT_ACCESS_ID"), userName_(),
                                            userId);
}

void CustomerServiceEntry::loginSuccess() {
    // A room still on screen keeps its conversation.
    if (chatRoomViewController_ && chatRoomViewController_->isPush()) return;
    indicatorView_->stopAnimating();
    // The kit answers on its own thread; each answer is queued to the GUI thread, where the
    // bound block runs while this entry lives.
    auto chosen = boundTo(this, [this](const QList<QVariantMap>& groups) { chooseGroup(groups); });
    // A failed group request only reopens the chat action; no message is shown.
    auto failed = boundTo(this, [this] { isFirstClick_ = true; });
    ChatKit::sharedInstance()->agentGroups(
        [chosen](const QList<QVariantMap>& groups) {
            QMetaObject::invokeMethod(
                qApp, [chosen, groups]() mutable { chosen(groups); }, Qt::QueuedConnection);
        },
        [failed](const QString&) {
            QMetaObject::invokeMethod(
                qApp, [failed]() mutable { failed(); }, Qt::QueuedConnection);
        });
}

void CustomerServiceEntry::chooseGroup(const QList<QVariantMap>& groups) {
    if (groups.size() == 1) {
        // A single group opens the room with an empty peer id.
        showChatRoomViewController(QString());
    } else {
        // Two or more groups, or none, give an alert with a cancel action and one action per
        // group, each carrying that group's id.
        auto* alert = new AlertController(QString(),
                                          QStringLiteral("选择您咨询的类型或业务部门(对应技能组)"));
        alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
        for (const QVariantMap& group : groups) {
            const QString id = group.value("id").toString();
            alert->addAction(
                group.value("name").toString(), AlertController::ActionStyle::Default,
                boundTo(this, [this, id](int, const QString&) { showChatRoomViewController(id); }));
        }
        alert->show();
    }
    // Reset as soon as the list is handled, whether or not a room is opened.
    isFirstClick_ = true;
}

// Shows the error for 1.5 seconds and lets the chat action start again.
void CustomerServiceEntry::loginFaile() {
    HUDTool::showErrorOnTheWindow(QStringLiteral("连接客服失败，请重试"), 1.5);
    isFirstClick_ = true;
    indicatorView_->stopAnimating();
}

void CustomerServiceEntry::showChatRoomViewController(const QString& peerId) {
    NavigationController* nav = screen_->navigationController();
    if (!nav) return;
    // The user may have gone to another tab while the service answered: the room they asked
    // for goes on this tab's stack, so this tab comes to the front.
    if (TabBarController* tabs = nav->tabBarController())
        tabs->setSelectedIndex(int(tabs->viewControllers().indexOf(nav)));
    auto* room = new KFChatRoomViewController();
    chatRoomViewController_ = room;
    room->setPeerId(peerId);
    room->setIsPush(true);
    // The flag is set only around the push, so the room hides the bottom bar while this screen
    // keeps it for later pushes.
    screen_->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(room, true);
    screen_->setHidesBottomBarWhenPushed(false);
}

void CustomerServiceEntry::callHotline() {
    auto* alert =
        new AlertController(QStringLiteral("Tavik"), QStringLiteral("是否拨打客服电话？"));
    // Cancel is styled destructive and has no action.
    alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Destructive);
    alert->addAction(
        QStringLiteral("好的"), AlertController::ActionStyle::Default, [](int, const QString&) {
            // Asks the platform to open a tel: link with the hotline number.
            Application::shared().openURL(QUrl(QStringLiteral("tel:%1").arg(kHotline)));
        });
    alert->show();
}
