/*
 * Builds the views every chat row shares and the behaviour tied to them. For own messages the
 * send-status mark is hidden once sent, shows a failure icon on failure, and shows the sending
 * icon with a spinner for any other status. Tapping the mark opens the resend prompt. The delete
 * confirmation removes a record through the chat kit and posts a reload. setData only stores the
 * record; layoutSharedParts, called by subclasses, places the time line, avatar and bubble and
 * returns the y where the content begins. Own messages are those whose direction is "0".
 */
#include "chat/cells/KFChatRoomBaseCell.h"

#include <QTimer>

#include "chat/Util.h"
#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/BoundTo.h"
#include "platform/Gestures.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/RotatingImageView.h"
#include "platform/Screen.h"
#include "platform/StretchableImageView.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// The time label's fill uses the look's chat background colour, so the strip blends with the room
// behind the rows.
const QString kChatBackgroundStyle = QString("background: %1;").arg(look::kChatBackground);
}

KFChatRoomBaseCell::KFChatRoomBaseCell(CellStyle style, const QString& reuseIdentifier,
                                       QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setBackgroundColor(QColor(248, 248, 255));
    iconImage_ = new ImageView(contentView());
    iconImage_->setObjectName(QStringLiteral("iconImage"));
    timeLabel_ = new Label(contentView());
    timeLabel_->setObjectName(QStringLiteral("timeLabel"));
    timeLabel_->hide();
    timeLabel_->setAlignment(Qt::AlignCenter);
    timeLabel_->setFont(Fonts::systemFont(look::kSmallFontSize));
    timeLabel_->setStyleSheet(kChatBackgroundStyle);
    chatBackgroudImage_ = new StretchableImageView(contentView());
    chatBackgroudImage_->setObjectName(QStringLiteral("chatBackgroudImage"));
    sendStatus_ = new RotatingImageView(contentView());
    sendStatus_->setObjectName(QStringLiteral("sendStatus"));
    // Subclasses give the views their frames; until then they take no room.
    for (QWidget* view :
         std::initializer_list<QWidget*>{iconImage_, timeLabel_, chatBackgroudImage_, sendStatus_})
        view->setGeometry(0, 0, 0, 0);
    // The status mark triggers the resend prompt; the bubble tap goes to a hook that subclasses
    // override and that does nothing here.
    Gestures::onTap(sendStatus_, [this] { reSendAction(); });
    Gestures::onTap(chatBackgroudImage_, [this] { tapPressGesture(); });
}

void KFChatRoomBaseCell::setData(const ChatMessage& message) {
    message_ = message;
    // A received message's mark is left as layoutSharedParts sets it (hidden); only own messages
    // change it here.
    if (!isOwnMessage()) return;
    if (message.sendStatus == ChatSendStatus::kSent) {
        sendStatus_->hide();
    } else if (message.sendStatus == ChatSendStatus::kFailed) {
        sendStatus_->show();
        sendStatus_->setImage(AppImages::imageNamed(QStringLiteral("icon_send_failed")));
        removeSendingAnimation();
    } else {
        sendStatus_->show();
        sendStatus_->setImage(AppImages::imageNamed(QStringLiteral("icon_sending")));
        showSendingAnimation();
    }
}

void KFChatRoomBaseCell::refreshTime() {
    if (!timeLabel_->isHidden()) timeLabel_->setText(Util::showChatTime(message_.createTime));
}

void KFChatRoomBaseCell::setProgress(float progress) {
    Q_UNUSED(progress);
}

// The spinner starts and stops after the current call, in the order asked for.
void KFChatRoomBaseCell::showSendingAnimation() {
    QTimer::singleShot(0, this, [this] { sendStatus_->startRotating(1.0); });
}

void KFChatRoomBaseCell::removeSendingAnimation() {
    QTimer::singleShot(0, this, [this] { sendStatus_->stopRotating(); });
}

void KFChatRoomBaseCell::reSendAction() {
    auto* alert = new AlertController(QString(), QStringLiteral("重新发送消息Y/N"));
    alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default,
                     boundTo(this, [this](int, const QString&) {
                         // The status is read when 确定 is chosen, so the cell's record is resent
                         // only if it is still failed at that moment.
                         if (message_.sendStatus != ChatSendStatus::kFailed) return;
                         ChatKit::sharedInstance()->resendMessage(message_, {}, {});
                     }));
    alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    alert->show();
}

void KFChatRoomBaseCell::tapPressGesture() {}

void KFChatRoomBaseCell::longPressTapGesture() {}

int KFChatRoomBaseCell::screenWidth() {
    return Screen::width();
}

int KFChatRoomBaseCell::layoutSharedParts(const ChatMessage& message) {
    // Both the record and its id are refreshed here, so later menu and resend actions act on the
    // message now laid out.
    messageId_ = message.id;
    message_ = message;
    const int w = screenWidth();
    if (timeLabel_->isHidden())
        timeLabel_->setGeometry(0, 0, 0, 0);
    else
        timeLabel_->setGeometry(0, 10, w, 20);
    timeLabel_->setText(Util::showChatTime(message.createTime));
    // t is the time strip's top margin of 10 plus its height of 20, or 0 when the strip is hidden.
    // With the strip shown, the avatar sits at y 40.
    const int t = timeLabel_->isHidden() ? 0 : 30;
    iconImage_->setImage(AppImages::imageNamed(QStringLiteral("kf_default_icon")));
    const bool own = isOwnMessage();
    // Own avatars sit by the right edge: on a 375-wide screen x is 320, leaving 14 after the
    // 41-wide avatar. Received avatars sit at x 10.
    iconImage_->setGeometry(own ? w - 55 : 10, t + 10, kAvatarSize, kAvatarSize);
    chatBackgroudImage_->setStretchableImage(
        AppImages::imageNamed(own ? QStringLiteral("SenderTextNodeBkg")
                                  : QStringLiteral("ReceiverTextNodeBkg")),
        kBubbleLeftCap, kBubbleTopCap);
    if (!own) sendStatus_->hide();
    return t;
}

void KFChatRoomBaseCell::showMenu(const QList<MenuController::Item>& items, const QRect& target) {
    // The menu lies over the window and may outlive the cell.
    QList<MenuController::Item> bound;
    for (const MenuController::Item& item : items)
        bound.append({item.title, boundTo(this, item.action)});
    MenuController::show(bound, this, target);
}

void KFChatRoomBaseCell::removeMenu() {
    auto* alert = new AlertController(
        QStringLiteral("提示"), QStringLiteral("进行此操作将删除此消息且不能恢复，是否执行删除"));
    alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    // The lambda captures a copy of the id rather than the cell, so 确定 deletes the record the
    // prompt was opened for, even if the cell was reused or destroyed meanwhile.
    const QString id = messageId_;
    alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default,
                     [id](int, const QString&) {
                         ChatKit::sharedInstance()->removeMessage(id);
                         // The post follows the store change, so listeners that reload see the
                         // record already gone.
                         NotificationCenter::defaultCenter().post(ChatKit::kMsgReload);
                     });
    alert->show();
}
