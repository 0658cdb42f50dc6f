/*
 * Draws the title pill: a rounded translucent background, a white centred title, a triangle on the
 * right and an icon on the left. setTitle measures the title, resizes the whole view around its
 * current centre so the pill grows or shrinks in place, and then places the children inside it.
 */
#include "market/HomeTitleView.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/Label.h"
#include "platform/LabelLine.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

HomeTitleView::HomeTitleView(QWidget* parent) : QWidget(parent) {
    initCustomUI();
}

void HomeTitleView::initCustomUI() {
    titleBgView_ = new QWidget(this);
    titleBgView_->setObjectName("titleBgView");
    titleBgView_->setAttribute(Qt::WA_StyledBackground);
    // The background gets its default alpha before any title is set.
    setBackgroundAlpha(0.5);
    titleLabel_ = new Label(this);
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    titleLabel_->setStyleSheet("color: white; background: transparent;");
    rightImageView_ = new Label(this);
    rightImageView_->setPixmap(AppImages::imageNamed("sanjiao").scaled(15, 10, Qt::KeepAspectRatio,
                                                                       Qt::SmoothTransformation));
    rightImageView_->setAlignment(Qt::AlignCenter);
    leftImageView_ = new Label(this);
    leftImageView_->setScaledContents(true);
    leftImageView_->setPixmap(AppImages::imageNamed("white"));
}

void HomeTitleView::setBackgroundAlpha(qreal alpha) {
    // Drawn as the background's own colour: a faded view inside the faded title would
    // need two nested effects, which Qt cannot paint.
    backgroundAlpha_ = std::clamp<qreal>(alpha, 0.0, 1.0);
    titleBgView_->setStyleSheet(
        QString("#titleBgView { background: rgba(0, 0, 0, %1); border-radius: 14px; }")
            .arg(qRound(backgroundAlpha_ * 255)));
}

void HomeTitleView::setTitle(const QString& title) {
    title_ = title;
    titleLabel_->setText(title);
    const QFontMetrics metrics(titleLabel_->font());
    const QRect box = LabelLine::boundingRect(metrics, QRect(0, 0, Screen::width() - 160, 28),
                                              Qt::TextWrapAnywhere, title);
    // The measured width is capped at the screen width less 160, then padded by 5 and held at 60
    // or more. On a 320-wide screen, a title measuring 200 gives 165 and a pill 206 wide; a title
    // measuring 30 gives 60 and a pill 101 wide.
    const int labelW =
        std::max(int(std::ceil(std::min(box.width(), Screen::width() - 160))) + 5, 60);
    // The centre is read before setGeometry moves the view, so it stays in place. The height is
    // always 28, which is why the top goes 14 points above the centre.
    const QPointF centre(x() + width() / 2.0, y() + height() / 2.0);
    const int w = labelW + 41;
    setGeometry(qRound(centre.x() - w / 2.0), qRound(centre.y() - 14), w, 28);
    titleBgView_->setGeometry(rect());
    // From left to right: icon at 5–21, label at 20 to 20 + labelW, then the triangle from labelW
    // + 21 to labelW + 36, which leaves a 5-point margin inside w = labelW + 41.
    rightImageView_->setGeometry(labelW + 21, 9, 15, 10);
    titleLabel_->setGeometry(20, 4, labelW, 20);
    leftImageView_->setGeometry(5, 6, 16, 16);
}
