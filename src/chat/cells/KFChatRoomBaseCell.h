#pragma once
#include <QList>
#include <QRect>

#include "kits/ChatMessage.h"
#include "platform/MenuController.h"
#include "platform/TableCell.h"

class ImageView;
class QLabel;
class RotatingImageView;
class StretchableImageView;

// The base of every chat row: the avatar, the time line, the bubble and the send-status
// mark of the user's own messages, with its spinner and the resend confirmation.
//
// Subclasses build their own views after this constructor and lay everything out again in
// every setData(): the text, voice and picture cells start with layoutSharedParts() (time
// line, avatar, bubble picture) and place their content after the avatar. The room sets
// the time label's hidden flag before it calls setData().
class KFChatRoomBaseCell : public TableCell {
    Q_OBJECT
public:
    // The row widths and offsets the shared layout uses.
    static constexpr int kAvatarSize = 41;
    static constexpr int kStatusSize = 20;
    static constexpr int kBubbleLeftCap = 20;
    static constexpr int kBubbleTopCap = 30;

    explicit KFChatRoomBaseCell(
        CellStyle style = StyleDefault,
        const QString& reuseIdentifier = QStringLiteral("KFChatRoomBaseCell"),
        QWidget* parent = nullptr);

    ImageView* iconImage() const { return iconImage_; }
    QLabel* timeLabel() const { return timeLabel_; }
    StretchableImageView* chatBackgroudImage() const { return chatBackgroudImage_; }
    RotatingImageView* sendStatus() const { return sendStatus_; }
    const ChatMessage& message() const { return message_; }

    // Keeps the record and shows the send status of an own message.
    virtual void setData(const ChatMessage& message);
    // Shows the chat time text of the record anew, as the clock has moved on; nothing else
    // is laid out again.
    void refreshTime();
    // The fraction sent of a file message; nothing in the base class.
    virtual void setProgress(float progress);

    void showSendingAnimation();
    void removeSendingAnimation();

    // The tap on the send-status mark: asks "重新发送消息Y/N" and resends a failed message.
    virtual void reSendAction();
    // The tap on the bubble; nothing in the base class.
    virtual void tapPressGesture();
    // The long press of the content; nothing in the base class.
    virtual void longPressTapGesture();

protected:
    // Keeps the record and its id, places the time label (frame zero when hidden, else
    // (0, 10, W, 20)) with the chat time text, the avatar and the bubble picture; hides the
    // status mark of a received message. Returns T, the bottom of the time label (0 or 30).
    int layoutSharedParts(const ChatMessage& message);
    bool isOwnMessage() const { return message_.direction == QStringLiteral("0"); }
    QString messageId() const { return messageId_; }
    // The width of the main screen.
    static int screenWidth();

    // The long-press menu with `items`, aimed at `target` in the cell's coordinates.
    void showMenu(const QList<MenuController::Item>& items, const QRect& target);
    // The "删除" menu item: asks first, then removes the record from the kit's store and
    // posts "chatMsgReload".
    void removeMenu();

private:
    ImageView* iconImage_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    StretchableImageView* chatBackgroudImage_ = nullptr;
    RotatingImageView* sendStatus_ = nullptr;
    ChatMessage message_;
    QString messageId_;
};
