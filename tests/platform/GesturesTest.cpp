/*
 * Checks that a second tap action on a view replaces the first, and that a tap does not set off a
 * long press registered on the same view.
 */
#include <QLabel>

#include "platform/Gestures.h"
#include "platform/Window.h"
#include "support/AppTest.h"

class GesturesTest : public AppTest {};

TEST_F(GesturesTest, TapOnAViewWithChildrenRunsTheLatestAction) {
    Window* window = makeWindow();
    auto* view = new QWidget(window);
    view->setGeometry(0, 0, 100, 50);
    new QLabel("label", view);  // children of other types must not be taken for the recogniser
    view->show();
    int first = 0, second = 0, longPresses = 0;
    Gestures::onTap(view, [&] { ++first; });
    Gestures::onLongPress(view, [&] { ++longPresses; });
    // Registered after the long press; the expectations below require this later tap action to be
    // the only one that runs.
    Gestures::onTap(view, [&] { ++second; });
    ui::tapAt(view, QPoint(80, 25));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(longPresses, 0);
}
