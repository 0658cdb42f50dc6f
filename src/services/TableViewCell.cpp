/*
 * Builds a choice row's check image and its text label as children of the cell, placed by the
 * cell's size when it is made.
 */
#include "services/TableViewCell.h"

#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

TableViewCell::TableViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    initView();
}

// Both views lie on the cell itself, sized for the cell's frame at creation.
void TableViewCell::initView() {
    selectBt_ = new Label(this);
    selectBt_->setObjectName("selectBt");
    selectBt_->setScaledContents(true);
    // Centres the 16-pixel check vertically; for a cell 44 high, y = 22 - 8 = 14.
    selectBt_->setGeometry(15, height() / 2 - 8, 16, 16);
    selectBt_->setPixmap(AppImages::imageNamed("evaluation_unselected"));

    lab_ = new Label(this);
    lab_->setObjectName("lab");
    // The text starts 10 pixels right of the check: its right() is 15 + 16 - 1 = 30, so x = 41.
    lab_->setGeometry(selectBt_->geometry().right() + 1 + 10, 0, width() - 50, 44);
    lab_->setFont(Fonts::systemFont(look::kBodyFontSize));
}
