#include "shell/ScreenRegistry.h"

#include "market/HomeViewController.h"
#include "mytasks/MissionViewController.h"
#include "platform/ClassRegistry.h"

namespace ScreenRegistry {
void registerScreens() {
    ClassRegistry::registerClass<HomeViewController>("HomeViewController");
    ClassRegistry::registerClass<MissionViewController>("MissionViewController");
}
}  // namespace ScreenRegistry
