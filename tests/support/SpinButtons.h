#pragma once
#include <QAbstractSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

// Where a spin box draws its up or its down arrow button, in its own coordinates.
inline QRect spinButtonFrame(const QAbstractSpinBox* spinBox, QStyle::SubControl button) {
    QStyleOptionSpinBox option;
    option.initFrom(spinBox);
    option.frame = spinBox->hasFrame();
    option.buttonSymbols = spinBox->buttonSymbols();
    option.subControls = QStyle::SC_All;
    return spinBox->style()->subControlRect(QStyle::CC_SpinBox, &option, button, spinBox);
}

// Whether both arrow buttons lie wholly inside the spin box.
inline bool arrowsInside(const QAbstractSpinBox* spinBox) {
    return spinBox->rect().contains(spinButtonFrame(spinBox, QStyle::SC_SpinBoxUp)) &&
           spinBox->rect().contains(spinButtonFrame(spinBox, QStyle::SC_SpinBoxDown));
}
