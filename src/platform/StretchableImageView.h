#pragma once
#include "platform/ImageView.h"

// An image view whose picture stretches like a phone's stretchable image: the left
// `leftCap` and top `topCap` points and the same-sized corners opposite them keep their
// size, one middle column and row stretch to fill the bounds.
class StretchableImageView : public ImageView {
    Q_OBJECT
public:
    explicit StretchableImageView(QWidget* parent = nullptr);
    // Sets the picture with its caps; caps of 0 stretch it whole.
    void setStretchableImage(const QPixmap& image, int leftCap, int topCap);
    int leftCap() const { return leftCap_; }
    int topCap() const { return topCap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int leftCap_ = 0;
    int topCap_ = 0;
};
