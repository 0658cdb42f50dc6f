/*
 * Implements the shared one-field editor. viewDidLoad builds the back bar, the save button and the
 * field filled from value_, and viewDidAppear focuses that field. save runs the checks in order
 * and passes the text to ProfileUpdate. Members change only the texts and the two virtual hooks,
 * refusal and textToSend.
 */
#include "account/OneFieldEditViewController.h"

#include <QLabel>
#include <QLineEdit>

#include "account/AccountBar.h"
#include "account/ProfileUpdate.h"
#include "platform/BoundTo.h"
#include "platform/ClearButtonWhileEditing.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/ColorHex.h"
#include "services/EmjoCheckTool.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr int kFieldHeight = 50;
}  // namespace

OneFieldEditViewController::OneFieldEditViewController(Texts texts, QObject* parent)
    : RootViewController(parent), texts_(std::move(texts)) {}

void OneFieldEditViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, texts_.barTitle);
    customNavBar()->creatSaveButtonWithBlock(boundTo(this, [this] { save(); }));

    // Wider than the screen by 2 points on each side, so only the top and bottom borders show.
    auto* container = new QWidget(view());
    container->setObjectName("fieldContainer");
    container->setGeometry(-2, look::kNavigationBarHeight + 20, Screen::width() + 4, kFieldHeight);
    container->setAttribute(Qt::WA_StyledBackground);
    container->setStyleSheet(
        QString("QWidget#fieldContainer { background: white; border: 1px solid %1; }")
            .arg(look::kSeparator));
    container->show();

    field_ = new QLineEdit(container);
    field_->setObjectName("valueField");
    // The field is inset 10 points inside a container that starts at -2, so the text starts 8
    // points from the screen edge.
    field_->setGeometry(10, 0, container->width() - 20, kFieldHeight);
    field_->setPlaceholderText(texts_.placeholder);
    field_->setFont(Fonts::systemFont(look::kTitleFontSize));
    field_->setStyleSheet(QString("QLineEdit { color: %1; background: transparent; border: none; }")
                              .arg(look::kTitleText));
    showClearButtonWhileEditing(field_);
    // value_ reaches the field only here, so a value set after the view has loaded is never shown.
    field_->setText(value_);
    field_->show();
}

void OneFieldEditViewController::viewDidAppear(bool animated) {
    RootViewController::viewDidAppear(animated);
    // QPointer reads null once the field widget is deleted, and then no focus is set.
    if (field_) field_->setFocus(Qt::OtherFocusReason);
}

// The default adds no check; an empty message means the text passes.
QString OneFieldEditViewController::refusal(const QString&) const {
    return QString();
}

void OneFieldEditViewController::save() {
    const QString text = field_ ? field_->text() : QString();
    QString message;
    // The checks stop at the first refusal, so an empty text never reaches the emoji check or the
    // member's own check.
    if (text.isEmpty())
        message = texts_.emptyMessage;
    else if (EmjoCheckTool::stringContainsEmoji(text))
        message = texts_.emojiMessage;
    else
        message = refusal(text);
    if (!message.isEmpty()) {
        HUDTool::showErrorOnTheWindow(message, HUDTool::kToastSeconds);
        return;
    }
    // The text is converted once, so the saved text and the text handed to the callback are the
    // same.
    const QString sent = textToSend(text);
    // The callback is copied into the lambda when saving starts, so replacing saveCallBack_
    // afterwards does not change who is told. It runs only when ProfileUpdate calls the lambda.
    ProfileUpdate::saveAndPop(this, api_, texts_.key, sent, [callBack = saveCallBack_, sent] {
        if (callBack) callBack(sent);
    });
}
