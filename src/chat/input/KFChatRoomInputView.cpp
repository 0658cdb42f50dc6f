/*
 * Builds the chat input bar and keeps its three modes apart: hold-to-talk, emoji panel and more
 * panel. Turning one mode on runs the others' off paths, and no off path calls another show
 * method, so each switch ends after one level. The text field and the hold-to-talk button share
 * one rectangle and only one of them is visible at a time. The tags on the emoji and more buttons
 * tell the room which panel is open.
 */
#include "chat/input/KFChatRoomInputView.h"

#include <QPushButton>

#include "platform/Keyboard.h"
#include "platform/TextView.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
const QString kHoldTitle = QStringLiteral("按住    说话");
const QString kReleaseTitle = QStringLiteral("松开    发送");

// Makes a flat, borderless button that shows the named picture at its logical size, so
// high-density pictures are not drawn larger.
QPushButton* imageButton(const QString& image, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    const QPixmap picture = AppImages::imageNamed(image);
    button->setIcon(picture);
    button->setIconSize(picture.deviceIndependentSize().toSize());
    return button;
}

// Swaps the picture of an existing button as the modes toggle between the voice, keyboard and
// emotion icons.
void setImage(QPushButton* button, const QString& image) {
    const QPixmap picture = AppImages::imageNamed(image);
    button->setIcon(picture);
    button->setIconSize(picture.deviceIndependentSize().toSize());
}
}  // namespace

KFChatRoomInputView::KFChatRoomInputView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_StyledBackground, true);
    setObjectName(QStringLiteral("KFChatRoomInputView"));
    setStyleSheet(QString("#KFChatRoomInputView { background: %1; }").arg(look::kChatBackground));
    createView();
}

void KFChatRoomInputView::createView() {
    voiceButton_ = imageButton(QStringLiteral("ToolBar_Voice"), this);
    voiceButton_->setObjectName(QStringLiteral("voiceButton"));
    inputView_ = new TextView(this);
    inputView_->setObjectName(QStringLiteral("inputView"));
    inputView_->setFont(Fonts::systemFont(look::kLargeFontSize));
    inputView_->setStyleSheet(QStringLiteral(
        "TextView { background: white; border: 0.5px solid grey; border-radius: 5px; }"));
    recordBtn_ = new QPushButton(kHoldTitle, this);
    recordBtn_->setObjectName(QStringLiteral("RecordBtn"));
    recordBtn_->setFocusPolicy(Qt::NoFocus);
    recordBtn_->hide();
    // Gives the hidden button its grey, unheld look from the start.
    setRecordButtonHeld(false);
    faceButton_ = imageButton(QStringLiteral("ToolBar_Emotion"), this);
    faceButton_->setObjectName(QStringLiteral("faceButton"));
    // Both panel buttons start with their closed tags.
    ViewTag::setTag(faceButton_, kEmotionClosed);
    addButton_ = imageButton(QStringLiteral("ToolBar_Add"), this);
    addButton_->setObjectName(QStringLiteral("addButton"));
    ViewTag::setTag(addButton_, kMoreClosed);
    layoutControls();
}

void KFChatRoomInputView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

// Fixed widths surround a field that takes the rest: for a 320-wide bar the voice button spans
// 0–50, the field 50–230, then a 10-pixel gap, the emoji button 240–280 and the more button
// 280–320.
void KFChatRoomInputView::layoutControls() {
    const int w = width();
    voiceButton_->setGeometry(0, 0, 50, 50);
    inputView_->setGeometry(50, 8, w - 140, 34);
    recordBtn_->setGeometry(50, 8, w - 140, 34);
    faceButton_->setGeometry(w - 80, 0, 40, 50);
    addButton_->setGeometry(w - 40, 0, 40, 50);
}

void KFChatRoomInputView::setRecordButtonHeld(bool held) {
    recordBtn_->setText(held ? kReleaseTitle : kHoldTitle);
    const QString colour = held ? QStringLiteral("#32A7FF") : QStringLiteral("grey");
    // Both %1 markers take the colour, so the text and the border change together; %2 is the font
    // size.
    recordBtn_->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1;"
                                             " border: 0.5px solid %1; border-radius: 5px;"
                                             " font-size: %2px; }")
                                  .arg(colour)
                                  .arg(look::kRowFontSize));
}

void KFChatRoomInputView::showRecordButton(bool show) {
    if (show) {
        inputView_->hide();
        recordBtn_->show();
        // Resets the title to the hold text each time the button appears.
        recordBtn_->setText(kHoldTitle);
        setImage(voiceButton_, QStringLiteral("ToolBar_Keyboard"));
        showEmotionView(false);
        showMoreView(false);
    } else {
        inputView_->show();
        recordBtn_->hide();
        // Passes a null input view for the field to Keyboard as the bar returns to typing.
        Keyboard::setInputView(inputView_, nullptr);
        setImage(voiceButton_, QStringLiteral("ToolBar_Voice"));
    }
}

void KFChatRoomInputView::showEmotionView(bool show) {
    if (show) {
        ViewTag::setTag(faceButton_, kEmotionOpen);
        setImage(faceButton_, QStringLiteral("ToolBar_Keyboard"));
        // Opening the emoji panel ends voice mode and closes the more panel; their off paths do
        // not reopen this one.
        showRecordButton(false);
        showMoreView(false);
    } else {
        ViewTag::setTag(faceButton_, kEmotionClosed);
        setImage(faceButton_, QStringLiteral("ToolBar_Emotion"));
    }
}

void KFChatRoomInputView::showMoreView(bool show) {
    if (show) {
        ViewTag::setTag(addButton_, kMoreOpen);
        showEmotionView(false);
        showRecordButton(false);
    } else {
        ViewTag::setTag(addButton_, kMoreClosed);
        Keyboard::setInputView(inputView_, nullptr);
    }
}
