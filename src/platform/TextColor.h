#pragma once

class QColor;
class QWidget;

// Sets the colour a view draws its text in. A label draws with the foreground role that goes with
// its background role, which it takes from its parent: inside a scroll area that is Text, not
// WindowText, so every text role gets the colour.
void setTextColor(QWidget* view, const QColor& color);
