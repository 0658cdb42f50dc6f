/*
 * Builds the small widgets of the detail screens, each created with the given parent, so Qt's
 * parent-child rule makes the parent its owner. Every colour arrives as a hex text that colorHex
 * converts. Labels get the system font and a text colour. Buttons and backgrounds are coloured
 * through the widget's palette.
 */
#include "cases/DetailViews.h"

#include <QPushButton>

#include "cases/ColorView.h"
#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/TextColor.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"

namespace DetailViews {
// A Label is returned as a QLabel, so callers only see QLabel's interface.
QLabel* label(QWidget* parent, int size, const QString& hex, const QString& text) {
    auto* label = new Label(text, parent);
    label->setFont(Fonts::systemFont(size));
    setTextColor(label, colorHex::colorWithHexString(hex));
    return label;
}

QWidget* filled(QWidget* parent, const QString& hex) {
    return new ColorView(colorHex::colorWithHexString(hex), parent);
}

QLabel* image(QWidget* parent, const QString& name) {
    auto* view = new Label(parent);
    view->setAlignment(Qt::AlignCenter);
    view->setPixmap(AppImages::imageNamed(name));
    return view;
}

QPushButton* button(QWidget* parent, const QString& title, const QString& titleHex,
                    const QString& backgroundHex, int fontSize) {
    auto* button = new QPushButton(title, parent);
    button->setFont(Fonts::systemFont(fontSize));
    button->setFlat(true);
    // Without auto-fill a flat button paints no background, and the palette colours below would
    // not show.
    button->setAutoFillBackground(true);
    QPalette palette = button->palette();
    // The Button and Window roles both take the background colour, so the fill shows whichever of
    // the two roles the style paints with.
    palette.setColor(QPalette::Button, colorHex::colorWithHexString(backgroundHex));
    palette.setColor(QPalette::Window, colorHex::colorWithHexString(backgroundHex));
    palette.setColor(QPalette::ButtonText, colorHex::colorWithHexString(titleHex));
    button->setPalette(palette);
    return button;
}

// fillBackground paints the view itself. Setting the Button role as well means child widgets that
// take the view's palette get the same colour for it.
void setBackground(QWidget* view, const QString& hex) {
    fillBackground(view, colorHex::colorWithHexString(hex));
    QPalette palette = view->palette();
    palette.setColor(QPalette::Button, colorHex::colorWithHexString(hex));
    view->setPalette(palette);
}
}  // namespace DetailViews
