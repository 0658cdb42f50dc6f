/*
 * Builds the small styled widgets the task screens share: views and buttons that paint one solid
 * colour over their whole area, an icon-only button, labels in the system font, and rich-text
 * price markup. The private classes do the painting. The functions in viewStyle only construct and
 * configure them, handing each new widget to `parent`.
 */
#include "mytasks/ViewStyle.h"

#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "platform/FillBackground.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
class ColorView : public QWidget {
public:
    ColorView(QWidget* parent, const QColor& color) : QWidget(parent), color_(color) {}

protected:
    // The palette and style are never consulted, so the colour given at construction is the only
    // thing this view ever shows.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

// Only `text` is HTML-escaped, so back-end values cannot add markup. `size` and `color` go into
// the style attribute as given.
QString span(const QString& text, int size, const char* color) {
    return QStringLiteral("<span style=\"font-size:%1px; color:%2;\">%3</span>")
        .arg(size)
        .arg(QLatin1String(color), text.toHtmlEscaped());
}

class FilledButton : public QPushButton {
public:
    FilledButton(QWidget* parent, const QColor& color) : QPushButton(parent), color_(color) {
        setFlat(true);
    }

protected:
    // Replaces QPushButton's painting entirely, so no bevel, focus frame, icon or text is drawn
    // and pressed and released states look the same.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

class IconButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A disabled button draws the icon's disabled mode, which is its only visible sign of
        // being disabled.
        const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatio(),
                                             isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The pixmap is centred in the button's rectangle at the icon size rather than stretched
        // to fill it.
        style()->drawItemPixmap(&painter, rect(), Qt::AlignCenter, pixmap);
    }
};
}  // namespace

namespace viewStyle {
QWidget* colorView(QWidget* parent, const QColor& color) {
    return new ColorView(parent, color);
}

QPushButton* filledButton(QWidget* parent, const QColor& color) {
    return new FilledButton(parent, color);
}

QPushButton* iconButton(QWidget* parent, const QIcon& icon, const QSize& iconSize) {
    auto* button = new IconButton(parent);
    button->setFlat(true);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    return button;
}

Label* label(QWidget* parent, int size, const QString& hex) {
    auto* label = new Label(parent);
    label->setFont(Fonts::systemFont(size));
    // An empty `hex` leaves the colour the label inherits from its palette untouched.
    if (!hex.isEmpty()) setTextColor(label, colorHex::colorWithHexString(hex));
    return label;
}

QColor textColor(const QWidget* view) {
    return view->palette().color(QPalette::WindowText);
}

QString priceMarkup(const QString& price, const QString& unit) {
    // The slash belongs to the small span, so a price "12" with unit "kg" renders as a large "12"
    // followed by a small "/kg".
    return span(price, look::kTitleFontSize, kPriceColor) +
           span("/" + unit, look::kSmallFontSize, look::kBodyText);
}
}  // namespace viewStyle
