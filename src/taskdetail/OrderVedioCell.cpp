/*
 * Draws the task's video row: an icon with the title "视频资料", a separator, a grey hint, a blue
 * "观看视频" button and a grey bottom band. The cell holds no video itself; tapping the button only
 * calls vedioButtonCallBack_, and does nothing when no callback is set. Layout is fixed except for
 * the width: the hint takes the space left of the button, the button sits 15 pixels from the right
 * edge, and the band fills the last 8 pixels of whatever height the table gives the row.
 */
#include "taskdetail/OrderVedioCell.h"

#include <QPushButton>

#include "cases/DetailViews.h"
#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/Look.h"

OrderVedioCell::OrderVedioCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyleNone);
    QWidget* content = contentView();
    icon_ = new Label(content);
    icon_->setScaledContents(true);
    icon_->setPixmap(AppImages::imageNamed("taskIntro_video"));
    itemTitle_ = DetailViews::label(content, look::kRowFontSize, look::kTitleText,
                                    QStringLiteral("视频资料"));
    midSepView_ = DetailViews::filled(content, look::kCellSeparator);
    contentLaebl_ = DetailViews::label(content, look::kBodyFontSize, look::kGreyText,
                                       QStringLiteral("观看任务的讲解视频"));
    vedioButton_ = DetailViews::button(content, QStringLiteral("观看视频"), look::kWhite,
                                       look::kLinkBlue, look::kCaptionFontSize);
    vedioButton_->setObjectName("vedioButton");
    sepView_ = DetailViews::filled(content, look::kPageBackground);
    connect(vedioButton_, &QPushButton::clicked, this, [this] {
        if (vedioButtonCallBack_) vedioButtonCallBack_();
    });
}

void OrderVedioCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = contentView()->width();
    icon_->setGeometry(10, 10, 24, 24);
    itemTitle_->setGeometry(39, 12, 200, 20);
    midSepView_->setGeometry(0, 43, w, 1);
    // The hint's width of w - 130 leaves room for the 80-wide button at w - 95; at w = 375 the
    // hint spans 15 to 260 and the button 280 to 360.
    contentLaebl_->setGeometry(15, 58, w - 130, 24);
    vedioButton_->setGeometry(w - 95, 56, 80, 28);
    sepView_->setGeometry(0, contentView()->height() - 8, w, 8);
}
