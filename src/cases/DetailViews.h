#pragma once
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The small views the task detail's screens, headers and cells are made of.
namespace DetailViews {
// A plain-text label in the system font at `size` points and the colour `hex`.
QLabel* label(QWidget* parent, int size, const QString& hex, const QString& text = QString());
// A view filled with the colour `hex`.
QWidget* filled(QWidget* parent, const QString& hex);
// An image view showing the app picture `name`, centred and not scaled.
QLabel* image(QWidget* parent, const QString& name);
// A flat button with a title colour, background and font size.
QPushButton* button(QWidget* parent, const QString& title, const QString& titleHex,
                    const QString& backgroundHex, int fontSize);
// Sets the background colour of a view.
void setBackground(QWidget* view, const QString& hex);
}  // namespace DetailViews
