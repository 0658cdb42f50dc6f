/*
 * Builds and fills one row of the message centre. The constructor makes the avatar, name, title,
 * date, unread dot and separator as children of the content view, and awakeFromNib gives them
 * fonts and colours. setListModel copies a message into the cell and fills the labels and the
 * avatar. layoutSubviews places every child at fixed offsets inside the row of kRowHeight,
 * measured against the current width. The dot is raised above the avatar because the two overlap.
 */
#include "messages/MsgListViewCell.h"

#include <QRegion>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/Label.h"
#include "platform/RoundPictureLabel.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kAvatar = 44;

// Sets the system font at the given size and the text colour from a hex text, on a transparent
// background.
void colour(QLabel* label, const char* hex, int size) {
    label->setFont(Fonts::systemFont(size));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(hex));
}
}  // namespace

MsgListViewCell::MsgListViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    auto* msgIcon = new RoundPictureLabel(contentView());
    msgIcon->setFill(QColor(look::kTileGrey));
    msgIcon_ = msgIcon;
    msgIcon_->setObjectName("msgIcon");
    nameLabel_ = new Label(contentView());
    nameLabel_->setObjectName("nameLabel");
    msgTitleLabel_ = new Label(contentView());
    msgTitleLabel_->setObjectName("msgTitleLabel");
    dateLabel_ = new Label(contentView());
    dateLabel_->setObjectName("dateLabel");
    auto* readFlag = new RoundPictureLabel(contentView());
    readFlag->setFill(QColor(look::kWarningRed));
    readFlag_ = readFlag;
    readFlag_->setObjectName("readFlag");
    sepLine_ = new QWidget(contentView());
    sepLine_->setObjectName("sepLine");
    awakeFromNib();
}

void MsgListViewCell::awakeFromNib() {
    msgIcon_->setScaledContents(true);
    colour(nameLabel_, look::kTitleText, look::kTitleFontSize);
    colour(msgTitleLabel_, look::kCaptionText, look::kBodyFontSize);
    colour(dateLabel_, look::kCaptionText, look::kSmallFontSize);
    dateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sepLine_->setStyleSheet(QString("background: %1;").arg(look::kCellSeparator));
    sepLine_->setAttribute(Qt::WA_StyledBackground);
    // The dot overlaps the avatar's top-right corner (x 51 to 59 against 15 to 59), so it must be
    // stacked above it or the avatar would cover it.
    readFlag_->raise();
}

void MsgListViewCell::setListModel(const MsgListModel& model) {
    listModel_ = model;
    // Only the exact text "0" shows the dot; any other value, empty included, hides it.
    readFlag_->setVisible(model.readflag == "0");
    QString name = model.userName;
    QString avatar = model.userAvator;
    // The team wins as soon as either its name or its avatar is non-empty; compName "A" with an
    // empty compAvator shows "A" over the placeholder avatar.
    if (!model.compName.isEmpty() || !model.compAvator.isEmpty()) {
        name = model.compName;
        avatar = model.compAvator;
    }
    nameLabel_->setText(name);
    const QPixmap placeholder = AppImages::imageNamed("team_DefaultAvatar");
    // The placeholder goes in first with an empty URL, so a message without an avatar gets the
    // default picture.
    ImageLoader::shared().setImage(msgIcon_, QUrl(), placeholder);
    if (!avatar.isEmpty()) ImageLoader::shared().setImage(msgIcon_, QUrl(avatar), placeholder);
    msgTitleLabel_->setText(model.title);
    // A "yyyy/MM/dd HH:mm:ss" text splits on ':' into "yyyy/MM/dd HH", "mm" and "ss", and the
    // first two are joined back without the seconds; any other shape is shown as it is.
    const QStringList parts = model.create.split(':');
    dateLabel_->setText(parts.size() == 3 ? parts.at(0) + ":" + parts.at(1) : model.create);
}

void MsgListViewCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = width();
    // The 44 avatar is centred in the 75 row: (75 - 44) / 2 = 15 from the top.
    msgIcon_->setGeometry(15, (kRowHeight - kAvatar) / 2, kAvatar, kAvatar);
    // The 8 by 8 dot sits on the avatar's top-right corner: x = 15 + 44 - 8 = 51, at the same top
    // of 15.
    readFlag_->setGeometry(15 + kAvatar - 8, (kRowHeight - kAvatar) / 2, 8, 8);
    const int textLeft = 15 + kAvatar + 12;
    dateLabel_->setGeometry(w - 15 - 110, 14, 110, 20);
    // The name leaves room for the 110-wide date plus a 6 gap; at width 375, textLeft is 71 and
    // the name is 375 - 71 - 15 - 110 - 6 = 173 wide.
    nameLabel_->setGeometry(textLeft, 14, w - textLeft - 15 - 110 - 6, 22);
    msgTitleLabel_->setGeometry(textLeft, 40, w - textLeft - 15, 20);
    // The separator starts under the text column and runs to the right edge, on the row's last
    // pixel line.
    sepLine_->setGeometry(textLeft, kRowHeight - 1, w - textLeft, 1);
}
