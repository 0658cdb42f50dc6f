#include "DevRoutes.h"

#include <QSet>
#include <vector>

namespace {
QSet<qint64>& signedIn() {
    static QSet<qint64> value;
    return value;
}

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

void markSignedIn(qint64 userId) {
    signedIn().insert(userId);
}

bool hasSignedIn(qint64 userId) {
    return signedIn().contains(userId);
}
