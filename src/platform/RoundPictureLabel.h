#pragma once
#include <QColor>
#include <QPixmap>

#include "platform/Label.h"

// A label that shows its picture stretched over its bounds and cut to the circle inside
// them, with smooth (antialiased) edges at the screen's pixel ratio; a fill colour, when
// given, shows through the circle where the picture is transparent or missing. Corners
// outside the circle show what lies behind the label.
class RoundPictureLabel : public Label {
    Q_OBJECT
public:
    explicit RoundPictureLabel(QWidget* parent = nullptr);

    QColor fill() const { return fill_; }
    void setFill(const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture scaled to the label's pixels, made again when the picture, the size or the
    // pixel ratio changes.
    const QPixmap& scaledPicture(qreal ratio);

    QColor fill_;
    QPixmap scaled_;
    qint64 scaledKey_ = 0;
};
