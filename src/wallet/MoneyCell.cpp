/*
 * Builds one table row as a white strip holding four centred, wrapping labels, filled from a
 * MoneyListModel and laid out as equal quarters of the row width. The strip stops one point short
 * of kRowHeight, so the cell's separator-coloured background shows as the line under it. setType
 * must come before setMoneyModel, because the type is read only when the model's texts are set.
 */
#include "wallet/MoneyCell.h"

#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/MoneyFormat.h"

namespace {
// A date and a time of day: the date above the time.
QString twoLines(const QString& time) {
    // Splits on every space. Text with no space comes back unchanged. With more than one space
    // only the first two pieces are kept, so "2017-03-01 10:20:30" becomes the date over the time.
    const QStringList pieces = time.split(' ');
    if (pieces.size() < 2) return time;
    return pieces.at(0) + "\n" + pieces.at(1);
}
}  // namespace

MoneyCell::MoneyCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setBackgroundColor(colorHex::colorWithHexString(look::kLightSeparator));
    cellView_ = new QWidget(contentView());
    fillBackground(cellView_, Qt::white);
    // Pointers to the four members let one loop create and style every label, in the order date,
    // source, business, money.
    QLabel** labels[] = {&dateLabel_, &sourceLabel_, &businessLabe_, &moneyLabel_};
    for (QLabel** label : labels) {
        *label = new Label(cellView_);
        (*label)->setFont(Fonts::systemFont(look::kSmallFontSize));
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setWordWrap(true);
    }
}

void MoneyCell::setMoneyModel(const MoneyListModel& model) {
    moneyModel_ = model;
    const bool audit = type_ == Audit;
    dateLabel_->setText(twoLines(audit ? model.subTime : model.happenTime));
    sourceLabel_->setText(audit ? model.caseNbr : model.type);
    businessLabe_->setText(model.busiName);
    // The amount arrives as fen in text and is shown converted to yuan, followed by the yuan
    // character.
    moneyLabel_->setText(MoneyFormat::yuanTextOfFenText(model.money) + "元");
}

void MoneyCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = width();
    cellView_->setGeometry(0, 0, w, kRowHeight - 1);
    const QList<QLabel*> columns{dateLabel_, sourceLabel_, businessLabe_, moneyLabel_};
    // Each left edge is i*w/4 and each width is the next edge minus this one, so rounding
    // leftovers never open gaps and the widths sum to w. For w = 375 the edges are 0, 93, 187, 281
    // and 375.
    for (int i = 0; i < columns.size(); ++i)
        columns[i]->setGeometry(i * w / 4, 0, (i + 1) * w / 4 - i * w / 4, kRowHeight - 1);
}
