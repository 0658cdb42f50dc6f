// The chat room's input bar: the keyboard and the emoji and more panels in its place, and the
// typed text and faces sent.
#include "chat/KFChatRoomSupport.h"
#include "chat/KFChatRoomViewController.h"
#include "chat/input/KFChatRoomInputView.h"
#include "kits/ChatKit.h"
#include "platform/Animations.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/ViewTag.h"

namespace {
using chatroom::kBarHeight;
using chatroom::kChrome;
}  // namespace

void KFChatRoomViewController::keyboardFrameChange(const QRect& end) {
    if (!chatInputView_) return;
    const int w = Screen::width();
    const int h = Screen::height();
    constexpr int kDuration = 300;
    if (end.top() == h) {
        Animations::animate(chatInputView_, "geometry", QRect(0, h - kChrome, w, kBarHeight),
                            kDuration);
        Animations::animate(chatTableView_, "geometry", QRect(0, 0, w, h - kChrome), kDuration);
        return;
    }
    const int k = end.height();
    Animations::animate(chatInputView_, "geometry", QRect(0, h - kChrome - k, w, kBarHeight),
                        kDuration);
    Animations::animate(chatTableView_, "geometry", QRect(0, 0, w, h - kChrome - k), kDuration,
                        [this] { scrollToEnd(); });
    scrollToEnd();
}

void KFChatRoomViewController::hideKeyboard() {
    TextView* field = chatInputView_->inputView();
    field->clearFocus();
    Keyboard::setInputView(field, nullptr);
}

void KFChatRoomViewController::voiceBtnAction() {
    TextView* field = chatInputView_->inputView();
    if (chatInputView_->RecordBtn()->isHidden()) {
        chatInputView_->showRecordButton(true);
        field->clearFocus();
    } else {
        chatInputView_->showRecordButton(false);
        Keyboard::reloadInputViews(field);
    }
}

void KFChatRoomViewController::faceBtnAction() {
    TextView* field = chatInputView_->inputView();
    if (ViewTag::tag(chatInputView_->faceButton()) == KFChatRoomInputView::kEmotionClosed) {
        chatInputView_->showEmotionView(true);
        Keyboard::setInputView(field, faceView_);
    } else {
        chatInputView_->showEmotionView(false);
        Keyboard::setInputView(field, nullptr);
    }
    const bool had = field->hasFocus();
    field->setFocus();
    if (had) Keyboard::reloadInputViews(field);
}

void KFChatRoomViewController::addBtnAction() {
    TextView* field = chatInputView_->inputView();
    if (ViewTag::tag(chatInputView_->addButton()) == KFChatRoomInputView::kMoreClosed) {
        chatInputView_->showMoreView(true);
        Keyboard::setInputView(field, addView_);
        const bool had = field->hasFocus();
        field->setFocus();
        if (had) Keyboard::reloadInputViews(field);
    } else {
        chatInputView_->showMoreView(false);
        field->clearFocus();
    }
}

bool KFChatRoomViewController::shouldChangeText(const QString& replacement) {
    if (replacement != QStringLiteral("\n")) return true;
    sendText();
    return false;
}

void KFChatRoomViewController::sendBtnAction() {
    sendText();
}

void KFChatRoomViewController::sendText() {
    TextView* field = chatInputView_->inputView();
    const QString text = field->text();
    if (text.isEmpty()) return;
    ChatKit::sharedInstance()->sendText(text, {}, {});
    field->setText(QString());
}

void KFChatRoomViewController::SendTheFaceStr(const QString& faceStr, bool isDelete) {
    TextView* field = chatInputView_->inputView();
    const QString text = field->text();
    if (!isDelete) {
        field->setText(text + faceStr);
    } else if (!text.isEmpty()) {
        field->setText(text.left(text.size() - 1));
    }
}
