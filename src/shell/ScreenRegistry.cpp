/*
 * Registers three screen classes under their own class names, so that ClassRegistry::create can
 * build the tab roots from strings; run it before the main tab bar makes its tabs.
 */
#include "shell/ScreenRegistry.h"

#include "account/MyViewController.h"
#include "market/HomeViewController.h"
#include "mytasks/MissionViewController.h"
#include "platform/ClassRegistry.h"

namespace ScreenRegistry {
void registerScreens() {
    ClassRegistry::registerClass<HomeViewController>("HomeViewController");
    ClassRegistry::registerClass<MissionViewController>("MissionViewController");
    ClassRegistry::registerClass<MyViewController>("MyViewController");
}
}  // namespace ScreenRegistry
