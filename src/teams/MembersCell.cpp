/*
 * Lays out the team page's member cell. setupMembersCellUI makes the three fixed labels once, and
 * layoutSubviews pins the arrow and the count to the right edge whenever the cell is laid out.
 * setMemebersArray rebuilds the avatar row from scratch on each call and leaves the three fixed
 * labels alone.
 */
#include "teams/MembersCell.h"

#include <QRegion>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/Label.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kFirstMemberX = 22;
constexpr int kAvatarTop = 50;
constexpr int kMemberNameWidth = 53;
}  // namespace

MembersCell::MembersCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setupMembersCellUI();
}

void MembersCell::setupMembersCellUI() {
    memberTitle_ = new Label(QStringLiteral("团队成员"), contentView());
    memberTitle_->setObjectName("memberTitle");
    memberTitle_->setFont(Fonts::systemFont(look::kBodyFontSize));
    memberTitle_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kTitleText));
    memberTitle_->setGeometry(15, 15, 100, 20);
    leftImgView_ = new Label(contentView());
    leftImgView_->setObjectName("leftImgView");
    leftImgView_->setScaledContents(true);
    leftImgView_->setPixmap(AppImages::imageNamed("team_allmember"));
    memberCountLabel_ = new Label(contentView());
    memberCountLabel_->setObjectName("memberCountLabel");
    memberCountLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    memberCountLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memberCountLabel_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kCaptionText));
    layoutSubviews();
}

// Counts steps of 67 from 223, starting from 2, until the noted position reaches the width. For a
// width of 375 the noted values are 223, 290, 357 and 424, giving 5; for 320 they are 223, 290 and
// 357, giving 4.
int MembersCell::capacity() {
    const int w = Screen::width();
    int probe = 223;
    int count = 1;
    int noted = 0;
    do {
        ++count;
        noted = probe;
        probe += kAvatarStep;
    } while (noted < w);
    return count;
}

void MembersCell::setMemebersArray(const QList<TeamMemberModel>& members) {
    memebersArray_ = members;
    // Every other direct child is an avatar or name from the previous call; deleting them lets the
    // row be rebuilt without stacking.
    for (QWidget* child : contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != memberTitle_ && child != memberCountLabel_ && child != leftImgView_)
            delete child;
    // The count covers all records, including those beyond the avatars that fit.
    memberCountLabel_->setText(QString::number(members.size()) + QStringLiteral("人"));
    const int shown = int(qMin<qsizetype>(capacity(), members.size()));
    const QPixmap placeholder = AppImages::imageNamed("touxiang");
    for (int k = 0; k < shown; ++k) {
        const TeamMemberModel& member = members.at(k);
        // Avatars sit every 67 from 22, so the fifth starts at 290 and ends at 335.
        const int x = kFirstMemberX + kAvatarStep * k;
        auto* avatar = new RoundPictureLabel(contentView());
        avatar->setObjectName("memberAvatar");
        avatar->setScaledContents(true);
        avatar->setGeometry(x, kAvatarTop, kAvatarSize, kAvatarSize);
        // The placeholder shows first and stays when the record has no picture address; otherwise
        // the loader is asked to replace it.
        avatar->setPixmap(placeholder);
        if (!member.headportrait.isEmpty())
            ImageLoader::shared().setImage(avatar, QUrl(member.headportrait), placeholder);
        avatar->show();
        auto* name = new Label(member.name, contentView());
        name->setObjectName("memberName");
        name->setFont(Fonts::systemFont(look::kBodyFontSize));
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kTitleText));
        // Centred on the avatar, its centre 40 below the avatar's.
        name->setGeometry(x - (kMemberNameWidth - kAvatarSize) / 2, kAvatarTop + 52,
                          kMemberNameWidth, 20);
        name->show();
    }
}

void MembersCell::layoutSubviews() {
    TableCell::layoutSubviews();
    // The platform lays the cell out once while it is being made.
    if (!memberCountLabel_) return;
    const int w = contentView()->width();
    // The arrow is centred on the title's line, its right edge 15 from the right.
    leftImgView_->setGeometry(w - 15 - 8, 15 + (20 - 13) / 2, 8, 13);
    // The count label is right-aligned and ends 5 left of the arrow.
    memberCountLabel_->setGeometry(leftImgView_->x() - 5 - 100, 15, 100, 20);
}
