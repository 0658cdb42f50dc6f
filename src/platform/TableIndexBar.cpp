/*
 * Paints a vertical strip of section index titles, 14 px each, centred in the bar's height.
 * Presses and left-button drags become onSelect calls carrying the index of the title under the
 * pointer. indexAt clamps points above the first title or below the last one to the nearest end.
 * report forwards only changes of index, and a press resets the last index so the same title can
 * be picked again.
 */
#include "platform/TableIndexBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kTitleHeight = 14;
}

TableIndexBar::TableIndexBar(QWidget* parent) : QWidget(parent) {
    QFont font = this->font();
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
}

void TableIndexBar::setTitles(const QStringList& titles) {
    titles_ = titles;
    update();
}

void TableIndexBar::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void TableIndexBar::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

QRect TableIndexBar::titleRect(int index) const {
    // The column of titles is centred vertically; e.g. height 300 with 10 titles gives a top of
    // (300 - 140) / 2 = 80.
    const int top = (height() - int(titles_.size()) * kTitleHeight) / 2;
    return QRect(0, top + index * kTitleHeight, width(), kTitleHeight);
}

int TableIndexBar::indexAt(int y) const {
    if (titles_.isEmpty()) return -1;
    const int top = titleRect(0).top();
    // Integer division truncates toward zero, so a point up to 13 px above the top still maps to
    // 0; clamp handles everything further out.
    return std::clamp((y - top) / kTitleHeight, 0, int(titles_.size()) - 1);
}

void TableIndexBar::report(int y) {
    const int index = indexAt(y);
    if (index < 0 || index == lastIndex_) return;
    lastIndex_ = index;
    if (onSelect) onSelect(index);
}

void TableIndexBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor_);
    painter.setPen(textColor_);
    for (int i = 0; i < titles_.size(); ++i)
        painter.drawText(titleRect(i), Qt::AlignCenter, titles_[i]);
}

void TableIndexBar::mousePressEvent(QMouseEvent* event) {
    lastIndex_ = -1;
    report(event->position().toPoint().y());
}

void TableIndexBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) report(event->position().toPoint().y());
}
