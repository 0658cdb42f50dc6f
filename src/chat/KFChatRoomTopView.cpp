/*
 * Builds the hint bar in two layers: a styled background strip with a centred label laid over it.
 * Both span the screen's width at 35 points high, whatever frame is passed. setTitleLabel changes
 * only the label's text.
 */
#include "chat/KFChatRoomTopView.h"

#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kHeight = 35;
}

KFChatRoomTopView::KFChatRoomTopView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setUI();
}

void KFChatRoomTopView::setUI() {
    backView_ = new QWidget(this);
    backView_->setGeometry(0, 0, Screen::width(), kHeight);
    // A plain QWidget paints its style-sheet background only with this attribute set.
    backView_->setAttribute(Qt::WA_StyledBackground);
    backView_->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    hintLabel_ = new Label(this);
    hintLabel_->setGeometry(0, 0, Screen::width(), kHeight);
    hintLabel_->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    hintLabel_->setAlignment(Qt::AlignCenter);
    hintLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

void KFChatRoomTopView::setTitleLabel(const QString& text) {
    hintLabel_->setText(text);
}
