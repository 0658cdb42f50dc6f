#pragma once
#include <QImage>

#include "platform/ImageView.h"

// An image view whose picture stretches like a phone's stretchable image: the left
// `leftCap` and top `topCap` points and the same-sized corners opposite them keep their
// size, one middle column and row stretch to fill the bounds.
//
// The stretched picture is drawn once for each size, picture and device pixel ratio, and
// kept (by the view and in a cache that views of the same size share); a paint copies it
// as it is, without scaling. A picture larger than that cache is drawn where a paint shows it.
class StretchableImageView : public ImageView {
    Q_OBJECT
public:
    explicit StretchableImageView(QWidget* parent = nullptr);
    // Sets the picture with its caps; caps of 0 stretch it whole.
    void setStretchableImage(const QPixmap& image, int leftCap, int topCap);
    int leftCap() const { return leftCap_; }
    int topCap() const { return topCap_; }

    // What a stretched picture is known by: the picture, its caps, the size and the
    // device pixel ratio it is drawn at.
    struct Key {
        qint64 picture = 0;
        int leftCap = 0;
        int topCap = 0;
        QSize size;
        qreal ratio = 0;
        bool operator==(const Key&) const = default;
    };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture stretched over `size` points at `ratio` device pixels a point.
    QImage stretched(const QPixmap& picture, const QSize& size, qreal ratio);

    int leftCap_ = 0;
    int topCap_ = 0;
    // The stretched picture drawn last, and what it is known by.
    QImage kept_;
    Key keptKey_;
};

size_t qHash(const StretchableImageView::Key& key, size_t seed = 0);
