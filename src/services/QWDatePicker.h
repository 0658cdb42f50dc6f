#pragma once
#include "services/PopUpPanel.h"

class DatePicker;

// A pop-up panel for choosing a date: the date wheel between the header and the buttons,
// set from the appearance's mode, bounds and current date; a button reports the wheel's date
// through the appearance's result block. The panel's size is the one its creator gives it.
class QWDatePicker : public PopUpPanel {
    Q_OBJECT
public:
    explicit QWDatePicker(QWidget* parent = nullptr);

    DatePicker* datePicker() const { return datePicker_; }

protected:
    void reloadContent() override;
    void reportResult(qint64 tag) override;

private:
    DatePicker* datePicker_ = nullptr;
};
