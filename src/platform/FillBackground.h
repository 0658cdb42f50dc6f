#pragma once

class QColor;
class QWidget;

// Fills a view with one colour. The view paints its own Window colour: left to itself it takes
// its background role from its parent, which inside a scroll area is the viewport's white Base,
// so the colour set here would never show.
void fillBackground(QWidget* view, const QColor& color);
