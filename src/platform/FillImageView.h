#pragma once

#include "platform/Label.h"

// An image view that covers its bounds with its picture, keeping the picture's proportions
// and cutting off what lies outside (aspect fill, clipped). The label keeps the whole
// picture, so whoever reads it gets all of it.
class FillImageView : public Label {
    Q_OBJECT
public:
    explicit FillImageView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
