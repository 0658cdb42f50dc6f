/*
 * Builds the team's business-share cell. The constructor adds only the heading. The first
 * setGoodsArray builds one track, fill, share label and name per category, up to kMaxShares, and
 * animates each fill from 1 point to its share over 1000 ms. Later calls only replace the stored
 * records, because detailView_ already exists.
 */
#include "teams/GoodAtCell.h"

#include <cmath>

#include "platform/Animations.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "teams/SinglePrecision.h"

namespace {
constexpr int kTrackHeight = 16;
constexpr int kSkillNameWidth = 70;
constexpr int kShareWidth = 28;
constexpr int kFoldAnimationMs = 1000;
}  // namespace

GoodAtCell::GoodAtCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setupGoodAtCellUI();
}

int GoodAtCell::heightForCount(qsizetype count) {
    // Three categories give 3 × 28 + 57 = 141, and counts above kMaxShares are capped first.
    return int(qMin<qsizetype>(count, kMaxShares)) * kRowSpacing + 57;
}

void GoodAtCell::setupGoodAtCellUI() {
    // Any existing children are cleared, so the heading is the only child before the bars are
    // built.
    for (QWidget* child : contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    titleLabel_ = new Label(QStringLiteral("团队擅长业务占比"), contentView());
    titleLabel_->setObjectName("goodAtTitle");
    titleLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    titleLabel_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kTitleText));
    titleLabel_->setGeometry(14, 14, 150, 20);
}

void GoodAtCell::setGoodsArray(const QList<TeamGoodAtModel>& goods) {
    goodsArray_ = goods;
    // Bars are built once, and later records do not redraw them.
    if (detailView_) return;
    const int w = Screen::width();
    const int n = int(qMin<qsizetype>(goods.size(), kMaxShares));
    detailView_ = new QWidget(contentView());
    detailView_->setObjectName("detailView");
    // The height is n rows of 28 minus the trailing 8-point gap; zero categories give 0.
    detailView_->setGeometry(0, 50, w, qMax(0, kRowSpacing * n - 8));
    if (n == 0) {
        detailView_->show();
        return;
    }
    // Each track starts at x = 15 and leaves 100 points on the right, where the name sits at w −
    // 85 and is 70 wide.
    const int trackLength = w - 115;
    for (int i = 0; i < n; ++i) {
        const TeamGoodAtModel& good = goods.at(i);
        const int y = 2 + kRowSpacing * i;
        // percentStr is parsed as a percentage, so "35.5" becomes 0.355.
        const float share = singlePrecision::floatValue(good.percentStr) / 100.0f;
        // A share past the track's end only needs to reach beyond it: the track clips the fill.
        const double reach = std::isfinite(share) ? double(trackLength) * double(share) : 0.0;
        // With a 260-point track, a share of 0.5 reaches 130. A share of 1.5 reaches 390 and is
        // clamped to 290, which is track + 28 + 2, and a non-finite share gives 0.
        const int fillLength = qRound(qBound(0.0, reach, double(trackLength + kShareWidth + 2)));

        auto* track = new QWidget(detailView_);
        track->setObjectName("goodAtTrack");
        track->setAttribute(Qt::WA_StyledBackground);
        track->setStyleSheet(QString("#goodAtTrack { background: transparent; border: 1px solid %1;"
                                     " border-radius: %2px; }")
                                 .arg(look::kBrandOrange)
                                 .arg(look::kButtonCornerRadius));
        track->setGeometry(15, y, trackLength, kTrackHeight);

        auto* name = new Label(good.title, detailView_);
        name->setObjectName("goodAtName");
        name->setFont(Fonts::systemFont(look::kBodyFontSize));
        name->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kTitleText));
        name->setGeometry(w - 85, y, kSkillNameWidth, 20);

        auto* fill = new QWidget(track);
        fill->setObjectName("goodAtFill");
        fill->setAttribute(Qt::WA_StyledBackground);
        fill->setStyleSheet(
            QString("#goodAtFill { background: %1; border-radius: 4px; }").arg(look::kBrandOrange));
        // The fill starts 1 point wide so the animation grows it from the left.
        fill->setGeometry(0, 0, 1, kTrackHeight);

        auto* shareLabel = new Label(good.percentStr + "%", fill);
        shareLabel->setObjectName("goodAtShare");
        shareLabel->setFont(Fonts::systemFont(10));
        shareLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shareLabel->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kWhite));
        // The share label starts just left of the fill, then moves with it to end 2 points before
        // the fill's end.
        shareLabel->setGeometry(-kShareWidth, 0, kShareWidth, kTrackHeight);
        // Fills shorter than 20 points are too short for the text, so their label stays hidden.
        shareLabel->setVisible(reach >= 20.0);

        Animations::animate(fill, "geometry", QRect(0, 0, fillLength, kTrackHeight),
                            kFoldAnimationMs);
        Animations::animate(shareLabel, "geometry",
                            QRect(fillLength - 30, 0, kShareWidth, kTrackHeight), kFoldAnimationMs);
    }
    // Shown once whole, so every bar made above shows with it.
    detailView_->show();
}
