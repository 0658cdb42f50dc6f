/*
 * Builds a city-list row whose label, tick image and bottom line are placed by hand in
 * layoutSubviews. setTicked swaps the tick image, and setSelected repaints the line after the base
 * class's highlight.
 */
#include "registration/RegionCell.h"

#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
void paintLine(QWidget* line) {
    fillBackground(line, colorHex::colorWithHexString(look::kSeparator));
}
}  // namespace

RegionCell::RegionCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    regionLabel_ = new Label(contentView());
    regionLabel_->setObjectName("regionLabel");
    regionLabel_->setFont(Fonts::systemFont(look::kRowFontSize));
    selectImage_ = new Label(contentView());
    selectImage_->setObjectName("selectImage");
    selectImage_->setScaledContents(true);
    grayLine_ = new QWidget(contentView());
    grayLine_->setObjectName("grayLine");
    paintLine(grayLine_);
    setSelectionStyle(SelectionStyleNone);
    // Sets the "unselected" image at once, so a new row never shows an empty tick.
    setTicked(false);
}

void RegionCell::setTicked(bool ticked) {
    ticked_ = ticked;
    selectImage_->setPixmap(AppImages::imageNamed(ticked ? "selected" : "unselected"));
}

void RegionCell::setSelected(bool selected, bool animated) {
    TableCell::setSelected(selected, animated);
    // Repainted after the base class handles the selection, so the line keeps the separator colour
    // while the row is highlighted.
    paintLine(grayLine_);
}

void RegionCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const QRect r = contentView()->rect();
    // For a row 375 wide and 44 high, the label runs 308 wide from x 15 and is 43 high, the tick
    // is a 22 square at x 316, y 11, and the line runs 360 wide at y 43.
    regionLabel_->setGeometry(15, 0, r.width() - 15 - 52, r.height() - 1);
    selectImage_->setGeometry(r.width() - 15 - 22 - 22, (r.height() - 22) / 2, 22, 22);
    grayLine_->setGeometry(15, r.height() - 1, r.width() - 15, 1);
}
