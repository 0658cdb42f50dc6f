#pragma once
#include <QColor>
#include <QGraphicsEffect>

class QWidget;

// Draws a view with everything in it cut to its rectangle with rounded corners, and an
// optional border along the inside of that edge over all it holds, as a layer that clips to
// its rounded bounds shows it. The cut is drawn through an antialiased brush at the screen's
// pixel ratio, so the corners blend into what lies behind; a mask would cut them pixel by
// pixel, and a border that the view paints itself lies under its children.
class RoundedCornersEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit RoundedCornersEffect(QObject* parent = nullptr);

    // Rounds `view` with `radius` and borders it (a width of 0 draws no border), reusing the
    // effect it has; with neither a radius above 0 nor a border the view's effect goes.
    static void round(QWidget* view, qreal radius, const QColor& borderColor = QColor(),
                      qreal borderWidth = 0);

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    QColor borderColor() const { return borderColor_; }
    qreal borderWidth() const { return borderWidth_; }
    void setBorder(const QColor& color, qreal width);

protected:
    void draw(QPainter* painter) override;
    // Draws the view's picture cut and bordered in the painter's present coordinates.
    void drawRounded(QPainter* painter);

private:
    bool hasBorder() const { return borderWidth_ > 0 && borderColor_.alpha() > 0; }

    qreal radius_ = 0;
    QColor borderColor_;
    qreal borderWidth_ = 0;
};
