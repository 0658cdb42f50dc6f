/*
 * Paints one dot per page as a row centred in the widget, with the current page's dot in its own
 * colour. The widget lets mouse events through and paints nothing but the dots.
 */
#include "platform/PageControl.h"

#include <QPainter>

namespace {
constexpr int kDot = 7;
constexpr int kSpacing = 9;
}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageControl::setNumberOfPages(int pages) {
    numberOfPages_ = qMax(0, pages);
    // Clamps the current page again for the new count; with 0 pages it becomes 0.
    setCurrentPage(currentPage_);
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page) {
    currentPage_ = qBound(0, page, qMax(0, numberOfPages_ - 1));
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    tint_ = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    currentTint_ = color;
    update();
}

QSize PageControl::sizeHint() const {
    // Example: 3 pages give 3*7 + 2*9 = 39 px wide. The height is always 37.
    const int width =
        numberOfPages_ > 0 ? numberOfPages_ * kDot + (numberOfPages_ - 1) * kSpacing : 0;
    return QSize(width, 37);
}

void PageControl::paintEvent(QPaintEvent*) {
    if (numberOfPages_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int total = sizeHint().width();
    // When the widget is narrower than the row, x0 is negative and the dots at both ends are
    // clipped.
    const int x0 = (width() - total) / 2;
    const int y = (height() - kDot) / 2;
    for (int i = 0; i < numberOfPages_; ++i) {
        painter.setBrush(i == currentPage_ ? currentTint_ : tint_);
        painter.drawEllipse(QRect(x0 + i * (kDot + kSpacing), y, kDot, kDot));
    }
}
