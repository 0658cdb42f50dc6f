#pragma once
#include "mytasks/MissionOrder.h"
#include "platform/TableCell.h"

// A row of the "我的任务" lists: one case drawn by its MissionOrder on white, between the
// grey gaps of the list.
class MissionCell : public TableCell {
    Q_OBJECT
public:
    explicit MissionCell(CellStyle style = StyleDefault,
                         const QString& reuseIdentifier = QStringLiteral("Mission"),
                         QWidget* parent = nullptr);

    MissionOrder* orderView() const { return orderView_; }

private:
    MissionOrder* orderView_;
};
