#include "account/WorkTimeViewController.h"

WorkTimeViewController::WorkTimeViewController(QObject* parent)
    : CheckListEditViewController("可接单时间", {"全天随时可接", "周末节假日可接", "时间不定"},
                                  parent) {}

int WorkTimeViewController::checkedRow() const {
    // A value outside the three choices ticks no row.
    return workTimeType_ >= 1 && workTimeType_ <= 3 ? int(workTimeType_ - 1) : -1;
}
