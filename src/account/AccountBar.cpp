/*
 * Sets up the bar of an account screen: the title goes on both the screen and the custom bar, the
 * navigation controller's own bar is hidden when there is one, and a back button pops the screen.
 */
#include "account/AccountBar.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"

void AccountBar::creatWithBack(RootViewController* screen, const QString& title) {
    screen->setTitle(title);
    if (NavigationController* navigation = screen->navigationController())
        navigation->setNavigationBarHidden(true);
    screen->creatCustomNaviBar();
    screen->customNavBar()->titleLabel()->setText(title);
    // The navigation controller is looked up again when the button is pressed rather than captured
    // here, so a screen that is off any stack by then does nothing.
    screen->customNavBar()->creatBackButtonWithBlock(boundTo(screen, [screen] {
        if (NavigationController* navigation = screen->navigationController())
            navigation->popViewController(true);
    }));
}
