/*
 * Supplies the team-picture step: the stock avatar at the requested pixel size, the uploaded key
 * stored as the head portrait, and the business step next.
 */
#include "registration/TeamIconViewController.h"

#include "registration/BusinessViewController.h"
#include "services/AppImages.h"
#include "shell/IdentityModel.h"

QImage TeamIconViewController::firstImage(const QSize& pixels) {
    return AppImages::imageNamed("team_DefaultAvatar", pixels);
}

void TeamIconViewController::storeKey(const QString& key) {
    identityModel()->setCompHeadPortrait(key);
}

ViewController* TeamIconViewController::makeNextStep() {
    return new BusinessViewController();
}
