// The chat room's input bar: the keyboard and the emoji and more panels in its place (each
// made when first shown), and the typed text and faces sent.
#include <QLabel>
#include <QPushButton>

#include "chat/KFChatRoomSupport.h"
#include "chat/KFChatRoomViewController.h"
#include "chat/input/KFChatRoomInputView.h"
#include "chat/input/KFChatRoomMoreView.h"
#include "chat/input/TCMessageManagerFaceView.h"
#include "kits/ChatKit.h"
#include "platform/Animations.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/ViewTag.h"

namespace {
using chatroom::kBarHeight;
using chatroom::kChrome;
constexpr int kMoreHeight = 100;
constexpr int kFaceHeight = 216;
}  // namespace

// The panel is made on first use, placed just below the bottom edge of the screen and hidden. It
// serves as the text field's input view in place of the keyboard. Its send button sends whatever
// has been typed, just as the Return key does.
TCMessageManagerFaceView* KFChatRoomViewController::faceKeyboard() {
    if (faceView_) return faceView_;
    const int h = Screen::height();
    faceView_ = new TCMessageManagerFaceView(QRect(0, h, Screen::width(), kFaceHeight), view());
    faceView_->hide();
    faceView_->setDelegate(this);
    connect(faceView_->sendButton(), &QPushButton::clicked, this, [this] { sendBtnAction(); });
    return faceView_;
}

// The panel is made once, like the face panel. The survey button's visibility is applied when the
// panel is made, because the session may have reported the survey before the panel existed.
KFChatRoomMoreView* KFChatRoomViewController::morePanel() {
    if (addView_) return addView_;
    const int h = Screen::height();
    addView_ = new KFChatRoomMoreView(QRect(0, h, Screen::width(), kMoreHeight), view());
    addView_->hide();
    connect(addView_->photoBtn(), &QPushButton::clicked, this, [this] { photoBtnAction(); });
    connect(addView_->takePicBtn(), &QPushButton::clicked, this, [this] { takePicBtnAction(); });
    connect(addView_->takeFileBtn(), &QPushButton::clicked, this, [this] { takeFileBtnAction(); });
    connect(addView_->evaluateBtn(), &QPushButton::clicked, this, [this] { evaluateBtnAction(); });
    showSurveyItem();
    return addView_;
}

// This does nothing until the panel exists. The panel applies it itself when it is made.
void KFChatRoomViewController::showSurveyItem() {
    if (!addView_) return;
    addView_->evaluateBtn()->setVisible(offersSurvey_);
    addView_->evaluateLabel()->setVisible(offersSurvey_);
}

// A keyboard whose end frame starts at the screen's bottom edge is hiding. In that case the bar
// returns to the bottom and the table fills the space above it. Otherwise both move up by the
// keyboard's height. For example, with a screen 800 high and a keyboard 300 high, the bar's top
// moves to 800 - kChrome - 300.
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
    // The room scrolls once now and again when the animation ends, so the newest row stays visible
    // as the table shrinks.
    scrollToEnd();
}

void KFChatRoomViewController::hideKeyboard() {
    TextView* field = chatInputView_->inputView();
    field->clearFocus();
    // Resetting the input view makes the next focus bring up the typing keyboard, not a panel.
    Keyboard::setInputView(field, nullptr);
}

void KFChatRoomViewController::voiceBtnAction() {
    TextView* field = chatInputView_->inputView();
    // Showing the record button drops focus, which hides any keyboard or panel. Hiding it reloads
    // the input views so that the field's own input view shows again.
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
    // The button's tag tells whether the face panel is currently closed. Opening it swaps the
    // panel in for the keyboard, and closing it restores the keyboard.
    if (ViewTag::tag(chatInputView_->faceButton()) == KFChatRoomInputView::kEmotionClosed) {
        chatInputView_->showEmotionView(true);
        Keyboard::setInputView(field, faceKeyboard());
    } else {
        chatInputView_->showEmotionView(false);
        Keyboard::setInputView(field, nullptr);
    }
    // A field that already had focus does not pick up a new input view until it is reloaded; a
    // field that just gained focus shows the new one directly.
    const bool had = field->hasFocus();
    field->setFocus();
    if (had) Keyboard::reloadInputViews(field);
}

void KFChatRoomViewController::addBtnAction() {
    TextView* field = chatInputView_->inputView();
    if (ViewTag::tag(chatInputView_->addButton()) == KFChatRoomInputView::kMoreClosed) {
        chatInputView_->showMoreView(true);
        Keyboard::setInputView(field, morePanel());
        const bool had = field->hasFocus();
        field->setFocus();
        if (had) Keyboard::reloadInputViews(field);
    } else {
        // Closing the more panel only drops focus.
        chatInputView_->showMoreView(false);
        field->clearFocus();
    }
}

bool KFChatRoomViewController::shouldChangeText(const QString& replacement) {
    // Only a replacement that is exactly one newline, which is the Return key, sends the text.
    // Anything else, including pasted text that contains newlines, is inserted as usual.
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
    // An empty field sends nothing. Otherwise the field is cleared as soon as the text is handed
    // to the kit, whatever the outcome.
    if (text.isEmpty()) return;
    ChatKit::sharedInstance()->sendText(text, {}, {});
    field->setText(QString());
}

void KFChatRoomViewController::SendTheFaceStr(const QString& faceStr, bool isDelete) {
    TextView* field = chatInputView_->inputView();
    const QString text = field->text();
    // A face is appended at the end of the text, not at the cursor. A delete removes one character
    // from the end, and does nothing in an empty field.
    if (!isDelete) {
        field->setText(text + faceStr);
    } else if (!text.isEmpty()) {
        field->setText(text.left(text.size() - 1));
    }
}
