/*
 * Builds and lays out one member row: the round picture, the name with the "创建人" badge right after
 * it, the phone, and a right-aligned text that reads "我" for the signed-in user and the invitation
 * text for others. setInfoModel measures the name to size its label, then lays the row out again
 * at once. layoutSubviews places the badge just past that width, so the badge follows a short name
 * and stops at the cap for a long one.
 */
#include "teams/TeamMemberCell.h"

#include <QFontMetricsF>
#include <QRegion>
#include <QUrl>
#include <cmath>

#include "kits/ImageLoader.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/LabelLine.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kMemberLeft = 15;
// Text starts 10 past the avatar, which starts 15 from the left.
constexpr int kMemberTextLeft = kMemberLeft + TeamMemberCell::kAvatarSize + 10;
constexpr int kMemberNameHeight = 25;
constexpr int kBadgeWidth = 40;
constexpr int kBadgeHeight = 16;
}  // namespace

TeamMemberCell::TeamMemberCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    // The subviews are made here, once for each cell.
    awakeFromNib();
}

void TeamMemberCell::awakeFromNib() {
    memeberIcon_ = new RoundPictureLabel(contentView());
    memeberIcon_->setObjectName("memeberIcon");
    memeberIcon_->setScaledContents(true);
    memberName_ = new Label(contentView());
    memberName_->setObjectName("memberName");
    memberName_->setFont(Fonts::systemFont(look::kTitleFontSize));
    memberName_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kTitleText));
    cerFlag_ = new Label(QStringLiteral("创建人"), contentView());
    cerFlag_->setObjectName("cerFlag");
    cerFlag_->setAlignment(Qt::AlignCenter);
    cerFlag_->setFont(Fonts::systemFont(10));
    cerFlag_->setStyleSheet("color: white; background: #42C0FF; border-radius: 1px;");
    telephone_ = new Label(contentView());
    telephone_->setObjectName("telephone");
    telephone_->setFont(Fonts::systemFont(look::kBodyFontSize));
    telephone_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kCaptionText));
    inviteFlag_ = new Label(contentView());
    inviteFlag_->setObjectName("inviteFlag");
    inviteFlag_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inviteFlag_->setFont(Fonts::systemFont(look::kBodyFontSize));
    inviteFlag_->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kBodyText));
}

void TeamMemberCell::setInfoModel(const MemeberInfoModel& model) {
    infoModel_ = model;
    const QPixmap placeholder = AppImages::imageNamed("touxiang");
    // The address is used as it comes, without the image prefix.
    ImageLoader::shared().setImage(memeberIcon_,
                                   model.headPortrait.isEmpty() ? QUrl() : QUrl(model.headPortrait),
                                   placeholder);

    memberName_->setText(model.name);
    // The name may take the screen width less 210; a 375-wide screen gives 165.
    const qreal most = Screen::width() - 210;
    // A name too long for the line is measured as far as the line could show it.
    const QRectF measured =
        QFontMetricsF(memberName_->font())
            .boundingRect(QRectF(0, 0, most, kMemberNameHeight), Qt::TextSingleLine,
                          LabelLine::cut(model.name, int(std::ceil(most))));
    // Adds 5 of padding: a name measured at 60 gets 65, and a long one is capped at 170 on a
    // 375-wide screen.
    nameWidthConstraint_ = std::min(measured.width(), most) + 5;

    telephone_->setText(model.mobile);
    const QString own = storedText(StoredKey::kUserID);
    // The member's id, turned into text, is compared with the stored user id as text, so a numeric
    // and a text id with the same digits both match.
    inviteFlag_->setText(JsonValue::describe(model.userId) == own ? QStringLiteral("我")
                                                                  : model.isInvitation);
    // Lays the row out again so the name and badge take the new width without waiting for the
    // table.
    layoutSubviews();
}

void TeamMemberCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int h = contentView()->height();
    memeberIcon_->setGeometry(kMemberLeft, (h - kAvatarSize) / 2, kAvatarSize, kAvatarSize);
    const int nameWidth = int(std::ceil(nameWidthConstraint_));
    memberName_->setGeometry(kMemberTextLeft, 10, nameWidth, kMemberNameHeight);
    // The badge starts 4 after the name and is centred on the name line: 10 + (25 - 16) / 2 gives
    // a top of 14.
    cerFlag_->setGeometry(kMemberTextLeft + nameWidth + 4,
                          10 + (kMemberNameHeight - kBadgeHeight) / 2, kBadgeWidth, kBadgeHeight);
    telephone_->setGeometry(kMemberTextLeft, 38, 150, 20);
    // The right-side text is 120 wide, ends 15 from the row's right edge and takes the full
    // height, so it is centred vertically.
    inviteFlag_->setGeometry(contentView()->width() - 15 - 120, 0, 120, h);
}
