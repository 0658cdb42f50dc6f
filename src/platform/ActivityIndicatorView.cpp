/*
 * Draws a turning wheel of twelve gray spokes. A timer moves the step on every 80 ms and asks for
 * a repaint, and each paint fades every spoke by how far it lies from the step, so the light seems
 * to travel round. The wheel is shown only between startAnimating and stopAnimating, and touches
 * pass through it.
 */
#include "platform/ActivityIndicatorView.h"

#include <QPainter>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent) : QWidget(parent) {
    resize(20, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
}

void ActivityIndicatorView::startAnimating() {
    turning_ = true;
    show();
    raise();
    timer_.start();
}

void ActivityIndicatorView::stopAnimating() {
    turning_ = false;
    timer_.stop();
    hide();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal r = qMin(width(), height()) / 2.0;
    for (int i = 0; i < kSpokes; ++i) {
        QColor colour(Qt::gray);
        // The spoke at the step is faintest and the one just before it is brightest. With step_ 3,
        // spoke 3 gets 0.2 and spoke 2 gets 0.2 + 0.8 × 11/12 ≈ 0.93.
        colour.setAlphaF(0.2 + 0.8 * ((i + kSpokes - step_) % kSpokes) / qreal(kSpokes));
        painter.setPen(QPen(colour, qMax(1.5, r / 5), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
        painter.rotate(360.0 / kSpokes);
    }
}
