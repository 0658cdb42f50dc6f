/*
 * Makes one widget paint a single solid colour behind its content.
 */
#include "platform/FillBackground.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

void fillBackground(QWidget* view, const QColor& color) {
    // Without auto fill, the palette colour is not painted.
    view->setAutoFillBackground(true);
    view->setBackgroundRole(QPalette::Window);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}
