#pragma once

#include "platform/Label.h"

// The mark in the corner of a picture of the multi-photo picker: a white ring over a light shade
// while the picture is not chosen, a green disc with the picture's number in the choosing order
// once it is (its text). A thin dark line around it keeps it in sight on a white picture.
class PickerMark : public Label {
    Q_OBJECT
public:
    explicit PickerMark(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
