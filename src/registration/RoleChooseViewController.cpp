/*
 * Shows the role-choice view as the delegate of its cards. Each card presents a wizard in its own
 * navigation stack; the wizard starts at the name step with a role type and a branch index, and
 * shares this controller's identity model. A "ChangeRoot" notification or the skip link calls
 * jumpToHomepage. That method dismisses the person wizard if there is one, marks the user online
 * and makes the tab bar the root; it does nothing when there is no window or the tab bar is
 * already the root.
 */
#include "registration/RoleChooseViewController.h"

#include <algorithm>

#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "registration/PersonNameViewController.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "shell/IdentityModel.h"
#include "shell/RootScreens.h"
#include "shell/VTTabbarController.h"

RoleChooseViewController::RoleChooseViewController(QObject* parent) : RootViewController(parent) {}

void RoleChooseViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    view()->setPalette(pal);
    auto* identity = new IdentityView(view());
    identity->setIdentityDelegate(this);
    identity->setBackgroundColor(colorHex::colorWithHexString("f0f0f0"));
    identity->setGeometry(view()->rect());
    identity->show();
    identityView_ = identity;
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kChangeRoot,
        boundTo(this, [this](const Notification&) { jumpToHomepage(); }));
}

// The content view runs from the screen's top over its whole width, at least down to its
// bottom.
void RoleChooseViewController::viewDidLayoutSubviews() {
    RootViewController::viewDidLayoutSubviews();
    if (identityView_)
        identityView_->setGeometry(0, 0, view()->width(),
                                   std::max(view()->height(), identityView_->minimumHeight()));
}

NavigationController* RoleChooseViewController::startWizard(const QString& type, qint32 index) {
    // The type is set on the shared model before the first step exists, so every step of the
    // wizard sees it.
    identityModel()->setType(type);
    auto* first = new PersonNameViewController();
    // The index picks the name step's question: 0 for a person, 1 for a team and 2 for an
    // employer.
    first->setID(index);
    first->setIdentityModel(identityModel());
    auto* navigation = new NavigationController(first);
    navigation->setNavigationBarHidden(true);
    presentViewController(navigation, true);
    return navigation;
}

void RoleChooseViewController::jumpToPerson() {
    // Only the person wizard is kept, so only it is dismissed by jumpToHomepage; team and employer
    // wizards are left as presented.
    wizard_ = startWizard("master", 0);
}

void RoleChooseViewController::jumpToTeam() {
    startWizard("compB", 1);
}

void RoleChooseViewController::jumpToEmployer() {
    startWizard("compA", 2);
}

void RoleChooseViewController::jumpToHomepage() {
    Window* window = RootScreens::appWindow();
    // Prevents a second switch when the tab bar is already the window's root.
    if (!window || qobject_cast<VTTabbarController*>(window->rootViewController())) return;
    // The wizard is dismissed without animation before the root changes.
    if (wizard_) wizard_->dismissViewController(false);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Marks the user as online before the tab bar is shown.
    defaults.setObject("YES", StoredKey::kIsOnline);
    defaults.synchronize();
    RootScreens::showTabBar();
}
