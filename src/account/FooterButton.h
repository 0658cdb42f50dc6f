#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The wide orange button under a settings table. A table deletes its footer views when it lays
// out again, so the button is made once and moves along to each new footer.
namespace footerButton {

QPushButton* make(const QString& title, const QString& objectName);

// A footer of the given height, as wide as the screen, holding the button in its middle.
QWidget* footerHolding(QPushButton* button, int height);

}  // namespace footerButton
