/*
 * Lays out a text message as an EmojiLabel inside a bubble sized to the text plus padding, placed
 * left or right of the avatar. The text is the record's prepared layout from KFChatTextLayouts;
 * until that is ready the label stays empty, and the ready signal for this message's id reruns
 * setData to fill it.
 */
#include "chat/cells/KFChatRoomTextCell.h"

#include <QClipboard>
#include <QGuiApplication>

#include "chat/FaceList.h"
#include "chat/cells/KFChatTextLayouts.h"
#include "platform/EmojiLabel.h"
#include "platform/Gestures.h"
#include "platform/ImageView.h"
#include "platform/RotatingImageView.h"
#include "platform/StretchableImageView.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kBubbleTextLeft = 15;
constexpr int kBubbleTextTop = 10;
constexpr int kBubbleGap = 5;
}  // namespace

KFChatRoomTextCell::KFChatRoomTextCell(CellStyle style, const QString& reuseIdentifier,
                                       QWidget* parent)
    : KFChatRoomBaseCell(style, reuseIdentifier, parent) {
    createUI();
}

EmojiLabel::Style KFChatRoomTextCell::textStyle() {
    EmojiLabel::Style style;
    style.font = Fonts::systemFont(look::kBodyFontSize);
    style.color = Qt::black;
    style.mentionsAndTopics = true;
    style.facePattern = FaceList::kPattern;
    style.faceTable = FaceList::pictureTable();
    return style;
}

// The label uses textStyle, so rows measured with it match what the cell shows.
EmojiLabel* KFChatRoomTextCell::makeTextLabel(QWidget* parent) {
    auto* label = new EmojiLabel(parent);
    label->setStyle(textStyle());
    return label;
}

int KFChatRoomTextCell::maxTextWidth() {
    // On a 375-pixel-wide screen the text may be up to 215 pixels wide.
    return screenWidth() - 160;
}

void KFChatRoomTextCell::createUI() {
    textLabel_ = makeTextLabel(chatBackgroudImage());
    textLabel_->setObjectName(QStringLiteral("textLabel"));
    Gestures::onLongPress(textLabel_, [this] { longPressTapGesture(); });
    // A long text shows once a worker has laid it out.
    connect(&KFChatTextLayouts::shared(), &KFChatTextLayouts::ready, this,
            [this](const QString& messageId) {
                // A ready signal for any other message is ignored, so a reused cell redraws only
                // for the record it now shows.
                if (messageId != message().id) return;
                const ChatMessage shown = message();
                setData(shown);
            });
}

void KFChatRoomTextCell::setData(const ChatMessage& message) {
    KFChatRoomBaseCell::setData(message);
    const int t = layoutSharedParts(message);
    textLabel_->setTextColor(Qt::black);
    // The record's one layout, drawn as it is; a long text shows once a worker laid it out.
    if (auto text = KFChatTextLayouts::shared().textOf(message))
        textLabel_->setLaidOutText(std::move(text));
    else
        textLabel_->setEmojiText(QString());
    const QSize text = textLabel_->sizeThatFits(maxTextWidth());
    textLabel_->setGeometry(kBubbleTextLeft, kBubbleTextTop, text.width(), text.height());
    // The bubble is the text plus 15 pixels on each side and 10 above and below: a 100 x 20 text
    // gives a 130 x 40 bubble.
    const int bubbleWidth = text.width() + 2 * kBubbleTextLeft;
    const int bubbleHeight = text.height() + 2 * kBubbleTextTop;
    const QRect avatar = iconImage()->geometry();
    // avatar.right() + 1 equals x + width, so a received bubble starts 5 pixels after the avatar
    // and an own bubble ends 5 pixels before it.
    const int x =
        isOwnMessage() ? avatar.left() - kBubbleGap - bubbleWidth : avatar.right() + 1 + kBubbleGap;
    chatBackgroudImage()->setGeometry(x, t + 10, bubbleWidth, bubbleHeight);
    if (isOwnMessage()) {
        const QRect bubble = chatBackgroudImage()->geometry();
        // bottom() + 1 is the bubble's lower edge, so the status sits 25 pixels left of the bubble
        // and its square ends at that edge whenever kStatusSize is 25.
        sendStatus()->setGeometry(bubble.left() - 25, bubble.bottom() + 1 - 25, kStatusSize,
                                  kStatusSize);
    }
}

void KFChatRoomTextCell::longPressTapGesture() {
    // The bubble's geometry is shifted by the content view's position before it places the menu.
    showMenu({{QStringLiteral("复制"), [this] { copyMenu(); }},
              {QStringLiteral("删除"), [this] { removeMenu(); }}},
             chatBackgroudImage()->geometry().translated(contentView()->pos()));
}

void KFChatRoomTextCell::copyMenu() {
    QGuiApplication::clipboard()->setText(textLabel_->plainText());
}
