#include "mytasks/ViewStyle.h"

#include <QLabel>

#include "services/ColorHex.h"
#include "services/Fonts.h"

namespace viewStyle {
QLabel* label(QWidget* parent, int size, const QString& hex) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::systemFont(size));
    if (!hex.isEmpty()) setTextColor(label, colorHex::colorWithHexString(hex));
    return label;
}

void setTextColor(QWidget* view, const QColor& color) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    view->setPalette(palette);
}

QColor textColor(const QWidget* view) {
    return view->palette().color(QPalette::WindowText);
}

void setBackground(QWidget* view, const QColor& color) {
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}
}  // namespace viewStyle
