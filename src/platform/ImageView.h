#pragma once
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// Where a picture of `picture`'s size lies when it covers `bounds` keeping its proportions,
// centred (what lies outside `bounds` is cut off).
QRectF aspectFillRect(const QSizeF& picture, const QRectF& bounds);

// A view that draws a picture scaled to its bounds, or turns through a list of pictures
// (each shown for duration / count, repeated `repeatCount` times; 0 repeats forever).
class ImageView : public QWidget {
    Q_OBJECT
public:
    // ScaleToFill stretches the picture over the bounds; AspectFill keeps its proportions,
    // covers the bounds and cuts off what lies outside them.
    enum ContentMode { ScaleToFill, AspectFill };

    explicit ImageView(QWidget* parent = nullptr);

    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) {
        contentMode_ = mode;
        update();
    }

    QPixmap image() const { return image_; }
    void setImage(const QPixmap& image);

    QList<QPixmap> animationImages() const { return animationImages_; }
    void setAnimationImages(const QList<QPixmap>& images);
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    double animationDuration() const { return animationDuration_; }
    void setAnimationRepeatCount(int count) { repeatCount_ = count; }
    int animationRepeatCount() const { return repeatCount_; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return frameTimer_.isActive(); }

    // The picture drawn now.
    QPixmap shownImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void nextFrame();
    QPixmap image_;
    ContentMode contentMode_ = ScaleToFill;
    QList<QPixmap> animationImages_;
    double animationDuration_ = 0.0;
    int repeatCount_ = 0;
    int frame_ = 0;
    int framesShown_ = 0;
    QTimer frameTimer_;
};
