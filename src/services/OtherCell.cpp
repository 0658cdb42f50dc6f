#include "services/OtherCell.h"

#include <QLabel>

#include "services/Fonts.h"
#include "services/Look.h"

OtherCell::OtherCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {}

void OtherCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int h = contentView()->height();
    imageView()->setGeometry(15, h / 2 - 15, 30, 30);
    QLabel* text = textLabel();
    text->setGeometry(55, text->y(), text->width(), text->height());
    text->setFont(Fonts::systemFont(look::kTitleFontSize));
    if (QLabel* detail = detailTextLabel()) detail->setFont(Fonts::systemFont(look::kBodyFontSize));
    setSeparatorInset(QMargins(50, 0, 0, 0));
}
