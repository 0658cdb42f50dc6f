#pragma once
#include <QDateTime>
#include <QDateTimeEdit>

// The date wheel: a date-time field whose sections follow the picker's mode and that keeps
// its value between optional earliest and latest dates.
class DatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class Mode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

    explicit DatePicker(QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // Any other value than the four modes counts as a date.
    void setMode(qint64 mode);
    // A null date-time removes the bound.
    void setMinimumDate(const QDateTime& date);
    void setMaximumDate(const QDateTime& date);
    // The date shown; a null one shows the current moment.
    void setDate(const QDateTime& date);
    QDateTime date() const { return dateTime(); }

private:
    Mode mode_ = Mode::Date;
    QDateTime minimum_;
    QDateTime maximum_;
};
