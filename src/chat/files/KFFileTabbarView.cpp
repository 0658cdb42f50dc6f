/*
 * Draws the pickers' white bottom bar with a grey hairline border and keeps the done button at its
 * right edge. The button's look follows a dynamic "selected" property that its style sheet
 * matches, and a click runs the action set with setSelectAction; with no action set, a click does
 * nothing.
 */
#include "chat/files/KFFileTabbarView.h"

#include <QPainter>
#include <QPushButton>
#include <QStyle>

KFFileTabbarView::KFFileTabbarView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    doneButton_ = new QPushButton("完成", this);
    doneButton_->setObjectName("doneButton");
    doneButton_->setStyleSheet(
        "QPushButton { color: white; border-radius: 5px;"
        " border-image: url(:/send_press_no_allow.svg) 10 10 10 10 stretch stretch; }"
        "QPushButton[selected=\"true\"] {"
        " border-image: url(:/send_press_allow.svg) 10 10 10 10 stretch stretch; }");
    setDoneSelected(false);
    connect(doneButton_, &QPushButton::clicked, this, [this] { doneAction(); });
}

bool KFFileTabbarView::isDoneSelected() const {
    return doneButton_->property("selected").toBool();
}

// Qt does not re-apply a style sheet's property selectors when a property changes, so the button
// is unpolished and polished again to switch between the two border images.
void KFFileTabbarView::setDoneSelected(bool selected) {
    doneButton_->setProperty("selected", selected);
    doneButton_->style()->unpolish(doneButton_);
    doneButton_->style()->polish(doneButton_);
}

void KFFileTabbarView::doneAction() {
    if (selectAction_) selectAction_();
}

void KFFileTabbarView::resizeEvent(QResizeEvent*) {
    doneButton_->setGeometry(width() - 80, 7, 70, 30);
}

void KFFileTabbarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor("#D3D3D3"), 0.5));
    painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
}
