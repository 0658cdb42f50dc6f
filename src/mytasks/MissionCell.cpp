/*
 * Builds a mission row: a MissionOrder of screen width and MissionOrder::kHeight, painted white
 * inside the content view over the cell's page-grey background, with the selection highlight
 * turned off.
 */
#include "mytasks/MissionCell.h"

#include "mytasks/ViewStyle.h"
#include "platform/FillBackground.h"
#include "platform/Screen.h"
#include "services/ColorHex.h"
#include "services/Look.h"

MissionCell::MissionCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent),
      orderView_(
          new MissionOrder(QRect(0, 0, Screen::width(), MissionOrder::kHeight), contentView())) {
    setSelectionStyle(SelectionStyleNone);
    setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    orderView_->setObjectName("orderView");
    fillBackground(orderView_, Qt::white);
    orderView_->show();
}
