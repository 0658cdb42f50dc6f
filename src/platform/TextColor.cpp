/*
 * Sets one colour for all three text roles on a copy of the view's palette and applies it back.
 */
#include "platform/TextColor.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

void setTextColor(QWidget* view, const QColor& color) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    view->setPalette(palette);
}
