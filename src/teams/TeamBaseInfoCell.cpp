/*
 * Builds and lays out the team header cell. setupUI creates every widget once, with default texts
 * and pictures. setInfoModel writes a team's profile into them, keeps the model and then lays the
 * cell out again. layoutSubviews stacks two blocks: the icon and name block, then a line, then the
 * creator block. The name's wrapped height, from nameHeight, moves everything below it.
 * phoneBtnClick reads the kept model, so it dials the creator of the last team set.
 */
#include "teams/TeamBaseInfoCell.h"

#include <QPushButton>
#include <QRegion>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "platform/WrappingLabel.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// The name takes 25 for a single line and is capped at 45 however long the text is.
constexpr int kNameLineHeight = 25;
constexpr int kNameMaxHeight = 45;
constexpr int kDateWidth = 100;
constexpr int kPhoneWidth = 50;
constexpr int kPhoneHeight = 28;

// Builds a transparent-background label in the given text colour and font size. The hex is
// inserted as given, so it must be a valid style-sheet colour.
QLabel* styledLabel(QWidget* parent, const char* name, const char* hex, int size) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    label->setFont(Fonts::systemFont(size));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(hex));
    return label;
}
}  // namespace

TeamBaseInfoCell::TeamBaseInfoCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setupUI();
}

TeamBaseInfoCell* TeamBaseInfoCell::cellWithTableView(TableView* tableView) {
    // qobject_cast yields null when nothing is dequeued or when the dequeued cell is of another
    // class; in either case a fresh cell is made.
    auto* cell = qobject_cast<TeamBaseInfoCell*>(
        tableView->dequeueReusableCellWithIdentifier("TeamBaseInfoCell"));
    if (!cell) cell = new TeamBaseInfoCell(StyleDefault, "TeamBaseInfoCell");
    cell->setSelectionStyle(SelectionStyleNone);
    return cell;
}

void TeamBaseInfoCell::setupUI() {
    QWidget* content = contentView();
    // The round label is filled with white, and it shows the default avatar until a picture loads.
    auto* teamIcon = new RoundPictureLabel(content);
    teamIcon->setFill(QColor(look::kWhite));
    teamIcon_ = teamIcon;
    teamIcon_->setObjectName("teamIcon");
    teamIcon_->setScaledContents(true);
    teamIcon_->setPixmap(AppImages::imageNamed("team_DefaultAvatar"));
    cerImg_ = new Label(content);
    cerImg_->setObjectName("cerImg");
    cerImg_->setScaledContents(true);
    cerImg_->setPixmap(AppImages::imageNamed("team_CertiMark"));
    teamNameLabel_ = new WrappingLabel(content);
    teamNameLabel_->setObjectName("teamNameLabel");
    teamNameLabel_->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    teamNameLabel_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kTitleText));
    teamNameLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    teamCreatTimeLabel_ =
        styledLabel(content, "teamCreatTimeLabel", look::kCaptionText, look::kSmallFontSize);
    teamCreatTimeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    teamIDLabel_ = styledLabel(content, "teamIDLabel", look::kGreyText, look::kBodyFontSize);
    sepLine_ = new QWidget(content);
    sepLine_->setObjectName("sepLine");
    sepLine_->setAttribute(Qt::WA_StyledBackground);
    sepLine_->setStyleSheet(QString("background: %1;").arg(look::kCellSeparator));
    creatTitleLabel_ =
        styledLabel(content, "creatTitleLabel", look::kCaptionText, look::kCaptionFontSize);
    creatTitleLabel_->setText(QStringLiteral("创建人"));
    createrLabel_ = styledLabel(content, "createrLabel", look::kBodyText, look::kRowFontSize);
    telephoneButton_ = new QPushButton(content);
    telephoneButton_->setObjectName("telephoneButton");
    telephoneButton_->setIcon(AppImages::imageNamed("team_phone"));
    telephoneButton_->setIconSize(QSize(18, 18));
    telephoneButton_->setStyleSheet(
        QString(
            "QPushButton { border: 1px solid %1; border-radius: 14px; background: transparent; }")
            .arg(look::kBrandOrange));
    connect(telephoneButton_, &QPushButton::clicked, this, &TeamBaseInfoCell::phoneBtnClick);
    // These placeholder texts show until setInfoModel replaces them.
    teamNameLabel_->setText(QStringLiteral("团队名称"));
    teamIDLabel_->setText(QStringLiteral("ID:"));
    teamCreatTimeLabel_->setText(QString());
    createrLabel_->setText(QString());
}

int TeamBaseInfoCell::nameHeight(const QString& name) {
    // The available width is the screen width minus 98, and it must match headerHeightForName in
    // the team page, which sizes the row from the same measure.
    const int height = WrappingLabel::heightForText(
        name, Fonts::systemFont(look::kHeadlineFontSize), Screen::width() - 98);
    // The measured height is clamped to 25..45. A one-line name measuring 18 gets 25, and a
    // three-line name measuring 60 is cut to 45.
    return qBound(kNameLineHeight, height, kNameMaxHeight);
}

QString TeamBaseInfoCell::dialNumber(const QString& phone) {
    // Everything but digits is dropped, and a leading "+" survives only after the trim. For
    // example, " +12 34-56 " gives "+123456", while "ab" gives an empty text, which makes
    // phoneBtnClick do nothing.
    const QString trimmed = phone.trimmed();
    QString digits;
    for (const QChar c : trimmed)
        if (c >= '0' && c <= '9') digits.append(c);
    if (digits.isEmpty()) return {};
    return trimmed.startsWith('+') ? "+" + digits : digits;
}

void TeamBaseInfoCell::setInfoModel(const TeamBaseInfoModel& model) {
    // The model is kept because phoneBtnClick reads the creator's phone from it later.
    infoModel_ = model;
    teamNameLabel_->setText(model.compName);
    teamIDLabel_->setText("ID:" + model.compID);
    // A picture is loaded only when an address is given, with the default avatar as its fallback.
    if (!model.hreadPortrait.isEmpty())
        ImageLoader::shared().setImage(teamIcon_, QUrl(model.hreadPortrait),
                                       AppImages::imageNamed("team_DefaultAvatar"));
    createrLabel_->setText(model.userName + " " + model.userPhone);
    // Only the part of createTime before the first space is shown, and all of it when there is no
    // space. The creation suffix is then appended.
    const int space = model.createTime.indexOf(' ');
    teamCreatTimeLabel_->setText((space < 0 ? model.createTime : model.createTime.left(space)) +
                                 QStringLiteral("创建"));
    cerImg_->setVisible(model.isCer);
    // The name height depends on the new text, so the layout is redone here.
    layoutSubviews();
}

void TeamBaseInfoCell::phoneBtnClick() {
    // Any text without digits opens no alert at all.
    const QString number = dialNumber(infoModel_.userPhone);
    if (number.isEmpty()) return;
    auto* alert = new AlertController(QStringLiteral("是否呼叫"), number);
    alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    alert->addAction(
        QStringLiteral("呼叫"), AlertController::ActionStyle::Default,
        [number](int, const QString&) { Application::shared().openURL(QUrl("tel:" + number)); });
    alert->show();
}

void TeamBaseInfoCell::layoutSubviews() {
    TableCell::layoutSubviews();
    // The platform lays the cell out once while it is being made.
    if (!telephoneButton_) return;
    const int w = contentView()->width();
    teamIcon_->setGeometry(look::kCardMargin, look::kCardMargin, kIconSize, kIconSize);
    // The 20x20 mark overlaps the icon's bottom-right corner: it sits 2 to the right of the icon's
    // edge and 4 above its bottom. raise keeps it above the icon.
    cerImg_->setGeometry(look::kCardMargin + kIconSize + 2 - 20,
                         look::kCardMargin + kIconSize - 4 - 20, 20, 20);
    cerImg_->raise();
    const int nameLeft = look::kCardMargin + kIconSize + look::kCardMargin;
    const int nameHeightNow = nameHeight(teamNameLabel_->text());
    teamNameLabel_->setGeometry(nameLeft, look::kCardMargin, w - look::kCardMargin - nameLeft,
                                nameHeightNow);
    // The id and date row sits 5 under the name, so a taller name pushes the row, the line and the
    // creator block down together.
    const int rowTop = look::kCardMargin + nameHeightNow + 5;
    teamCreatTimeLabel_->setGeometry(w - look::kCardMargin - kDateWidth, rowTop, kDateWidth, 20);
    // The id fills the width left of the date column, keeping one card margin between them.
    teamIDLabel_->setGeometry(
        nameLeft, rowTop, w - look::kCardMargin - kDateWidth - look::kCardMargin - nameLeft, 20);
    const int lineTop = rowTop + 20 + look::kCardMargin;
    // The line starts at the left margin and runs to the right edge of the content.
    sepLine_->setGeometry(look::kCardMargin, lineTop, w - look::kCardMargin, 1);
    const int lineBottom = lineTop + 1;
    creatTitleLabel_->setGeometry(look::kCardMargin, lineBottom + look::kCardMargin, 60, 20);
    // The phone button sits 25 under the line and lines up with the creator row at the right
    // margin.
    telephoneButton_->setGeometry(w - look::kCardMargin - kPhoneWidth, lineBottom + 25, kPhoneWidth,
                                  kPhoneHeight);
    // The creator row is placed under its title and stops a card margin short of the phone button.
    createrLabel_->setGeometry(look::kCardMargin, lineBottom + look::kCardMargin + 20 + 5,
                               w - look::kCardMargin - kPhoneWidth - 2 * look::kCardMargin, 20);
}
