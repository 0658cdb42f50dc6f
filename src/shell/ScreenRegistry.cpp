#include "shell/ScreenRegistry.h"

#include "mytasks/MissionViewController.h"
#include "platform/ClassRegistry.h"

namespace ScreenRegistry {
void registerScreens() {
    ClassRegistry::registerClass<MissionViewController>("MissionViewController");
}
}  // namespace ScreenRegistry
