/*
 * Registers thirteen screen classes with ClassRegistry, each under a string spelled exactly as its
 * class name, so code that knows a screen only by that name can reach the type. Nothing is looked
 * up here; registerScreens only fills the registry, and it must run before any screen is asked for
 * by name.
 */
#include "app/ScreenRegistry.h"

#include "account/LoginViewController.h"
#include "account/MyViewController.h"
#include "market/HomeViewController.h"
#include "messages/MessageListViewController.h"
#include "mytasks/MissionDetailViewController.h"
#include "mytasks/MissionViewController.h"
#include "mytasks/OrderTableViewController.h"
#include "platform/ClassRegistry.h"
#include "registration/InviteMethodViewController.h"
#include "registration/PersonNameViewController.h"
#include "registration/RegistViewController.h"
#include "taskdetail/OrderDetailViewController.h"
#include "teams/InviteWayViewController.h"
#include "wallet/WalletViewController.h"

namespace ScreenRegistry {
// The keys are written out by hand: renaming one of these classes leaves its old key in place
// until the string is changed too.
void registerScreens() {
    // The first three are the tab roots, whose names callers build from the tab's name plus
    // "ViewController".
    ClassRegistry::registerClass<HomeViewController>("HomeViewController");
    ClassRegistry::registerClass<MissionViewController>("MissionViewController");
    ClassRegistry::registerClass<MyViewController>("MyViewController");
    // The sign-in, registration, role wizard and message list screens that shared screens open by
    // name.
    ClassRegistry::registerClass<LoginViewController>("LoginViewController");
    ClassRegistry::registerClass<RegistViewController>("RegistViewController");
    ClassRegistry::registerClass<PersonNameViewController>("PersonNameViewController");
    ClassRegistry::registerClass<MessageListViewController>("MessageListViewController");
    ClassRegistry::registerClass<InviteMethodViewController>("InviteMethodViewController");
    ClassRegistry::registerClass<InviteWayViewController>("InviteWayViewController");
    ClassRegistry::registerClass<WalletViewController>("WalletViewController");
    // The task detail, the work-order form and the review detail that other folders open by name.
    ClassRegistry::registerClass<OrderDetailViewController>("OrderDetailViewController");
    ClassRegistry::registerClass<OrderTableViewController>("OrderTableViewController");
    ClassRegistry::registerClass<MissionDetailViewController>("MissionDetailViewController");
}
}  // namespace ScreenRegistry
