/*
 * Converts between the stored text "0" or "1" and the check list's rows. An empty value starts as
 * "0" before the base class builds the list.
 */
#include "account/SexChooseViewController.h"

SexChooseViewController::SexChooseViewController(QObject* parent)
    : CheckListEditViewController("性别", {"男", "女"}, parent) {}

void SexChooseViewController::viewDidLoad() {
    // Without a value the screen starts on "男".
    if (sexString_.isEmpty()) sexString_ = "0";
    CheckListEditViewController::viewDidLoad();
}

// Any text other than "0" checks row 1, for example "1" or "2".
int SexChooseViewController::checkedRow() const {
    return sexString_ == QLatin1String("0") ? 0 : 1;
}

void SexChooseViewController::chooseRow(int row) {
    // Row 0 becomes "0" and row 1 becomes "1".
    sexString_ = QString::number(row);
}
