/*
 * Builds one invitation row's labels, fills them from a MobileCheckModel and turns a left click on
 * the state label into the invite callback. The label's event filter eats presses and acts on
 * releases. flagClick calls back only when the state is exactly kNotExit, so "等待确认" and "已加入" rows
 * ignore taps.
 */
#include "teams/PeopleCell.h"

#include <QMouseEvent>

#include "platform/Label.h"
#include "services/Fonts.h"
#include "services/Look.h"

PeopleCell::PeopleCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    awakeFromNib();
}

void PeopleCell::awakeFromNib() {
    nameLabel_ = new Label(contentView());
    nameLabel_->setObjectName("nameLabel");
    nameLabel_->setFont(Fonts::systemFont(look::kTitleFontSize));
    nameLabel_->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kTitleText));
    telephone_ = new Label(contentView());
    telephone_->setObjectName("telephone");
    telephone_->setFont(Fonts::systemFont(look::kBodyFontSize));
    telephone_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kCaptionText));
    flagLabel_ = new Label(contentView());
    flagLabel_->setObjectName("flagLabel");
    flagLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    flagLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    // The cell filters the label's events itself, so the label needs no click handling of its own.
    flagLabel_->installEventFilter(this);
}

void PeopleCell::setDataModel(const MobileCheckModel& model) {
    dataModel_ = model;
    nameLabel_->setText(model.userName);
    telephone_->setText(model.mobile);
    if (model.inviteStateStr == "0") {
        flagLabel_->setText(QStringLiteral("等待确认"));
        flagLabel_->setStyleSheet(
            QString("color: %1; background: transparent;").arg(look::kGreyText));
    } else if (model.inviteStateStr == "1") {
        flagLabel_->setText(QStringLiteral("已加入"));
        flagLabel_->setStyleSheet(
            QString("color: %1; background: transparent;").arg(look::kGreyText));
    } else {
        flagLabel_->setText(QStringLiteral("短信邀请>"));
        flagLabel_->setStyleSheet(
            QString("color: %1; background: transparent;").arg(look::kBrandOrange));
    }
}

bool PeopleCell::eventFilter(QObject* watched, QEvent* event) {
    // A release counts only inside the label's rectangle; pressing and dragging off the label does
    // not invite.
    if (watched == flagLabel_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        flagLabel_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        flagClick();
        return true;
    }
    // The press is consumed here so the label never receives it.
    if (watched == flagLabel_ && event->type() == QEvent::MouseButtonPress) return true;
    return TableCell::eventFilter(watched, event);
}

void PeopleCell::flagClick() {
    // The callback gets the shown number and method 0, which invitePhone treats as a text message.
    if (dataModel_.inviteStateStr == MobileCheckModel::kNotExit && inviteCallBack_)
        inviteCallBack_(dataModel_.mobile, 0);
}

void PeopleCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = contentView()->width();
    // Name and number leave 150 at the right for the 90-wide state label and its margins; a
    // 375-wide content view gives 225-wide text and the state label at x 270.
    nameLabel_->setGeometry(15, 12, w - 150, 22);
    telephone_->setGeometry(15, 36, w - 150, 18);
    flagLabel_->setGeometry(w - 15 - 90, 0, 90, contentView()->height());
}
