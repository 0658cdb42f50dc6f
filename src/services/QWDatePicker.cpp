/*
 * Puts a date wheel into the shared pop-up frame, sets it from the appearance on every reload and
 * reports its date with the tapped button's tag.
 */
#include "services/QWDatePicker.h"

#include "platform/DatePicker.h"

QWDatePicker::QWDatePicker(QWidget* parent) : PopUpPanel("QWDatePicker", parent) {
    datePicker_ = new DatePicker(this);
    setContentView(datePicker_);
    reloadAppearance();
}

void QWDatePicker::reloadContent() {
    const QWDatePickerAppearance& a = appearance();
    datePicker_->setMode(a.datePickerMode());
    datePicker_->setMinimumDate(a.minimumDate());
    datePicker_->setMaximumDate(a.maximumDate());
    datePicker_->setDate(a.currentDate());
}

void QWDatePicker::reportResult(qint64 tag) {
    // Without a result block nothing is reported.
    if (auto callBack = appearance().resultCallBack()) callBack(this, datePicker_->date(), tag);
}
