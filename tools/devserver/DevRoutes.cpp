#include "DevRoutes.h"

#include <vector>

namespace {
std::vector<RouteInstaller>& installers() {
    static std::vector<RouteInstaller> value;
    return value;
}
}  // namespace

bool registerRoutes(RouteInstaller installer) {
    installers().push_back(installer);
    return true;
}

void installAllRoutes(DevContext& context) {
    for (RouteInstaller installer : installers()) installer(context);
}
