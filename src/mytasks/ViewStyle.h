#pragma once
#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>

#include "platform/Label.h"
#include "platform/TextColor.h"

class QPushButton;
class QWidget;

// The looks the screens of my tasks give their views: colours set on the view's own
// palette, so nothing reaches its children.
namespace viewStyle {
// The orange of a case's price in the list and in the case's detail.
inline constexpr char kPriceColor[] = "#fe7200";
// A case's price as rich text: `price` at 16 px in the price orange, then "/" and `unit` at
// 12 px in the grey of body text; both taken as plain text.
QString priceMarkup(const QString& price, const QString& unit);
// A plain-text label (texts of the back end are never taken as markup) in the system
// font of `size`, in the colour `hex` when one is given.
Label* label(QWidget* parent, int size, const QString& hex = QString());
using ::setTextColor;
QColor textColor(const QWidget* view);
// A plain view that paints itself in one colour (bars, lines, gaps), also where it is
// drawn into another view's picture.
QWidget* colorView(QWidget* parent, const QColor& color);
// A borderless button that paints itself in one colour, pressed or not; what it shows
// are its child views. Drawn without a style sheet of its own.
QPushButton* filledButton(QWidget* parent, const QColor& color);
// A borderless, transparent button that shows only its icon, centred at its icon size.
QPushButton* iconButton(QWidget* parent, const QIcon& icon, const QSize& iconSize);
}  // namespace viewStyle
