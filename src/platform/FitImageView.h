#pragma once

#include "platform/Label.h"

// An image view that draws its picture as large as fits its bounds, centred, keeping the
// picture's proportions; the rest stays clear.
class FitImageView : public Label {
    Q_OBJECT
public:
    explicit FitImageView(QWidget* parent = nullptr);
    // Where the picture is drawn, in the view's coordinates (empty without a picture).
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
