#include "platform/DatePicker.h"

#include <QFont>
#include <QProxyStyle>
#include <QStyleOptionComplex>

namespace {
// The style of the wheel: without a frame the platform style puts the arrow buttons two
// points past the right edge, where they are cut; they keep their width at the edge instead.
class WheelStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect frame = QProxyStyle::subControlRect(control, option, part, widget);
        const bool button = part == SC_SpinBoxUp || part == SC_SpinBoxDown;
        if (control == CC_SpinBox && button && frame.right() > option->rect.right())
            frame.moveRight(option->rect.right());
        return frame;
    }
};

QString formatOf(DatePicker::Mode mode) {
    switch (mode) {
        case DatePicker::Mode::Time:
            return "HH:mm";
        case DatePicker::Mode::DateAndTime:
            return "yyyy-MM-dd HH:mm";
        case DatePicker::Mode::CountDownTimer:
            return "H:mm";
        case DatePicker::Mode::Date:
            break;
    }
    return "yyyy-MM-dd";
}
}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent) {
    setObjectName("DatePicker");
    setAlignment(Qt::AlignCenter);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFrame(false);
    auto* style = new WheelStyle();
    style->setParent(this);
    setStyle(style);
    QFont wheelFont = font();
    wheelFont.setPixelSize(20);
    setFont(wheelFont);
    setDisplayFormat(formatOf(mode_));
}

void DatePicker::setMode(qint64 mode) {
    mode_ = (mode >= 0 && mode <= 3) ? static_cast<Mode>(mode) : Mode::Date;
    setDisplayFormat(formatOf(mode_));
}

void DatePicker::setMinimumDate(const QDateTime& date) {
    minimum_ = date;
    if (date.isValid())
        setMinimumDateTime(date);
    else
        clearMinimumDateTime();
}

void DatePicker::setMaximumDate(const QDateTime& date) {
    maximum_ = date;
    if (date.isValid())
        setMaximumDateTime(date);
    else
        clearMaximumDateTime();
}

void DatePicker::setDate(const QDateTime& date) {
    QDateTime shown = date.isValid() ? date : QDateTime::currentDateTime();
    // The field clamps dates only in the sections it shows; the bounds hold in every mode.
    if (minimum_.isValid() && shown < minimum_) shown = minimum_;
    if (maximum_.isValid() && shown > maximum_) shown = maximum_;
    setDateTime(shown);
}
