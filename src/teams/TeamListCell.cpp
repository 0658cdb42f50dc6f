/*
 * Builds and lays out one team row. setupUI makes the round picture, the certified mark and both
 * labels once, with placeholder texts. setDataModel fills them and works out where an exact search
 * match starts in the creator's line. showDetail renders that line plain or, with a match, cut to
 * fit and with the match in a red span. layoutSubviews places the views and, when a mark is shown,
 * fits the line again, because the fitted text depends on the label's current width.
 */
#include "teams/TeamListCell.h"

#include <QRegion>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/LabelLine.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kTeamLeft = 15;
constexpr int kFlagSize = 18;
}  // namespace

TeamListCell::TeamListCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setAccessoryType(AccessoryDisclosureIndicator);
    setupUI();
}

void TeamListCell::setupUI() {
    teamIcon_ = new RoundPictureLabel(contentView());
    teamIcon_->setObjectName("teamIcon");
    teamIcon_->setScaledContents(true);
    teamIcon_->setPixmap(AppImages::imageNamed("team_DefaultAvatar"));
    flagImg_ = new Label(contentView());
    flagImg_->setObjectName("flagImg");
    flagImg_->setScaledContents(true);
    flagImg_->setPixmap(AppImages::imageNamed("team_CertiMark"));
    teamNameLabel_ = new Label(QStringLiteral("团队名称"), contentView());
    teamNameLabel_->setObjectName("teamNameLabel");
    teamNameLabel_->setFont(Fonts::systemFont(look::kTitleFontSize));
    teamNameLabel_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kDarkText));
    teamDetailLabel_ = new Label(QStringLiteral("创建人:"), contentView());
    teamDetailLabel_->setObjectName("teamDetailLabel");
    // A 320-wide screen gets the smaller 12-point detail font; every other width gets 13.
    teamDetailLabel_->setFont(Fonts::systemFont(Screen::width() == 320 ? 12 : 13));
    teamDetailLabel_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kCaptionText));
}

void TeamListCell::setDataModel(const TeamListModel& model) {
    dataModel_ = model;
    const QPixmap placeholder = AppImages::imageNamed("team_DefaultAvatar");
    if (model.headPortrait.isEmpty())
        ImageLoader::shared().setImage(teamIcon_, QUrl(), placeholder);
    else
        ImageLoader::shared().setImage(teamIcon_, QUrl(model.headPortrait), placeholder);
    flagImg_->setVisible(model.isCertified());
    detail_ =
        QStringLiteral("创建人:%1(%2)/%3").arg(model.userName, model.userPhone, model.compIdStr);
    teamNameLabel_->setText(model.compName);
    // Reset for every record because cells are reused; an old mark would otherwise stay on a row
    // that no longer matches.
    markStart_ = -1;
    if (!searchStr_.isEmpty()) {
        // The start is the length of the text before the match. With name "Li", phone "138" and id
        // "301", "创建人:Li(" is 7 characters, so the phone is marked from 7.
        if (model.userPhone == searchStr_)
            markStart_ = QStringLiteral("创建人:%1(").arg(model.userName).size();
        // The id is checked second, so when the phone and the id both equal the search text, the
        // id wins. In the same example, "创建人:Li(138)/" is 12 characters, so the id is marked from
        // 12.
        if (model.compIdStr == searchStr_)
            markStart_ =
                QStringLiteral("创建人:%1(%2)/").arg(model.userName, model.userPhone).size();
    }
    showDetail();
}

void TeamListCell::showDetail() {
    if (markStart_ < 0) {
        teamDetailLabel_->setText(detail_);
        return;
    }
    // A label lays marked text out as rich text, which it does not end with "…": the line is
    // fitted to the label as a plain one, and the mark kept on what shows of it.
    const QString shown = LabelLine::fitted(teamDetailLabel_->fontMetrics(), detail_,
                                            teamDetailLabel_->contentsRect().width());
    // Counts how many leading characters of the fitted text still equal the full line; the "…" and
    // everything after it are not counted.
    qsizetype kept = 0;
    while (kept < shown.size() && kept < detail_.size() && shown.at(kept) == detail_.at(kept))
        ++kept;
    // The mark is clipped to the kept characters so it never covers the "…". If the line
    // "创建人:Li(138)/301" shows as "创建人:Li(138)/3…", kept is 13, the mark runs from 12 to 13, and
    // only "3" turns red.
    const qsizetype start = qMin(markStart_, kept);
    const qsizetype end = qMin(markStart_ + searchStr_.size(), kept);
    // Each piece is HTML-escaped on its own, so a name containing "<" or "&" shows as text and
    // does not break the span.
    teamDetailLabel_->setMarkup(
        shown.left(start).toHtmlEscaped() + "<span style=\"color:#F91628\">" +
        shown.mid(start, end - start).toHtmlEscaped() + "</span>" + shown.mid(end).toHtmlEscaped());
}

void TeamListCell::layoutSubviews() {
    TableCell::layoutSubviews();
    // The platform lays the cell out once while it is being made.
    if (!teamDetailLabel_) return;
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int iconTop = (h - kIconSize) / 2;
    teamIcon_->setGeometry(kTeamLeft, iconTop, kIconSize, kIconSize);
    // The mark sits on the picture's lower-right corner: with a 45 picture and an 18 mark at x 15,
    // it spans x 44 to 62, reaching 2 past the picture's right edge, and ends 2 above its bottom.
    flagImg_->setGeometry(kTeamLeft + kIconSize + 2 - kFlagSize,
                          iconTop + kIconSize - 2 - kFlagSize, kFlagSize, kFlagSize);
    // Keeps the mark drawn above the picture it overlaps.
    flagImg_->raise();
    const int textLeft = kTeamLeft + kIconSize + 15;
    // The name's width is capped by both the screen width less 165 and the room left in the row.
    // In a 75-high row the picture's top is 15 and the text starts at 75.
    teamNameLabel_->setGeometry(textLeft, iconTop, qMin(Screen::width() - 165, w - textLeft), 25);
    // The detail line ends 10 above the row's bottom, so in a 75-high row it starts at 40.
    teamDetailLabel_->setGeometry(textLeft, h - 10 - 25, w - 15 - textLeft, 25);
    // A marked line is fitted to the label's width.
    if (markStart_ >= 0) showDetail();
}
