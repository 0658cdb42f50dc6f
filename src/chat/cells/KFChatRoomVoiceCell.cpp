/*
 * Lays out a voice message: a bubble holding a play icon, with the length in seconds beside it.
 * Own messages sit left of the avatar and received ones right of it. A tap plays the message
 * through KFAudioManager, and a long press offers "听筒", "扬声器" or "删除", the first two switching the
 * shared AudioSession category between PlayAndRecord and Playback.
 */
#include "chat/cells/KFChatRoomVoiceCell.h"

#include "chat/voice/KFAudioManager.h"
#include "platform/AudioSession.h"
#include "platform/Gestures.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/RotatingImageView.h"
#include "platform/StretchableImageView.h"
#include "services/AppImages.h"
#include "services/Look.h"

KFChatRoomVoiceCell::KFChatRoomVoiceCell(CellStyle style, const QString& reuseIdentifier,
                                         QWidget* parent)
    : KFChatRoomBaseCell(style, reuseIdentifier, parent) {
    createUI();
}

void KFChatRoomVoiceCell::createUI() {
    voicePlayImageView_ = new ImageView(chatBackgroudImage());
    voicePlayImageView_->setObjectName("voicePlayImageView");
    voicePlayImageView_->setAnimationDuration(1.0);
    // The seconds label sits in the content view beside the bubble, on the chat background colour
    // so it blends with the room.
    secondsLabel_ = new Label(contentView());
    secondsLabel_->setObjectName("secondsLabel");
    QFont font = secondsLabel_->font();
    font.setPixelSize(look::kBodyFontSize);
    secondsLabel_->setFont(font);
    secondsLabel_->setStyleSheet(
        QString("color: lightgray; background: %1;").arg(look::kChatBackground));
    Gestures::onLongPress(voicePlayImageView_, [this] { longPressTapGesture(); });
    // A new voice cell sends the sound back to the receiver.
    AudioSession::sharedInstance().setCategory(AudioSession::Category::PlayAndRecord);
}

void KFChatRoomVoiceCell::setData(const ChatMessage& message) {
    const int top = layoutSharedParts(message);
    const QRect avatar = iconImage()->geometry();
    // A voiceLength of "12" shows as "12''".
    const QString seconds = message.voiceLength + "''";
    if (isOwnMessage()) {
        // Own bubbles are 125 x 40 and end 10 pixels left of the avatar; received ones are 125 x
        // 50 and start 5 pixels right of it.
        const QRect bubble(avatar.x() - 10 - 125, top + 10, 125, 40);
        chatBackgroudImage()->setGeometry(bubble);
        voicePlayImageView_->setGeometry(90, 11, 13, 17);
        voicePlayImageView_->setImage(AppImages::imageNamed("SenderVoiceNodePlaying"));
        // The length shows on own messages only once they are sent; while sending or after a
        // failure the label is hidden.
        if (message.sendStatus == ChatSendStatus::kSent) {
            // The label takes the 40 pixels just left of the bubble, right-aligned, 32 pixels
            // above the bubble's lower edge.
            secondsLabel_->setGeometry(bubble.x() - 40, bubble.y() + bubble.height() - 32, 40, 20);
            secondsLabel_->setText(seconds);
            secondsLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            secondsLabel_->show();
        } else {
            secondsLabel_->hide();
        }
        // The status takes the span from 25 to 5 pixels left of the bubble, starting 25 pixels
        // above its lower edge.
        sendStatus()->setGeometry(bubble.x() - 25, bubble.y() + bubble.height() - 25, 20, 20);
    } else {
        const QRect bubble(avatar.x() + avatar.width() + 5, top + 10, 125, 50);
        chatBackgroudImage()->setGeometry(bubble);
        voicePlayImageView_->setGeometry(15, 11, 13, 17);
        voicePlayImageView_->setImage(AppImages::imageNamed("ReceiverVoiceNodePlaying"));
        // The label starts 4 pixels right of the bubble and 22 pixels above its lower edge,
        // left-aligned so it reads away from the bubble.
        secondsLabel_->setGeometry(bubble.x() + bubble.width() + 4,
                                   bubble.y() + bubble.height() - 22, 40, 20);
        secondsLabel_->setText(seconds);
        secondsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        secondsLabel_->show();
    }
    KFChatRoomBaseCell::setData(message);
}

void KFChatRoomVoiceCell::tapPressGesture() {
    // Playback goes through the audio manager with the cell's current record, so a reused cell
    // plays the message it now shows.
    KFAudioManager::sharedInstance().playRecordWithMessage(message());
}

void KFChatRoomVoiceCell::longPressTapGesture() {
    showMenu({{"听筒", [this] { reciverMenu(); }},
              {"扬声器", [this] { speakerMenu(); }},
              {"删除", [this] { removeMenu(); }}},
             chatBackgroudImage()->geometry());
}

void KFChatRoomVoiceCell::reciverMenu() {
    // This is the same category every new voice cell sets, so creating a cell also undoes an
    // earlier "扬声器" choice.
    AudioSession::sharedInstance().setCategory(AudioSession::Category::PlayAndRecord);
}

void KFChatRoomVoiceCell::speakerMenu() {
    // Playback stays set until "听筒" or a newly created voice cell sets PlayAndRecord again.
    AudioSession::sharedInstance().setCategory(AudioSession::Category::Playback);
}
