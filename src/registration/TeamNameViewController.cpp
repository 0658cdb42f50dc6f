/*
 * The typed name is stored as pdName and sent only once checkCompNameIfExist calls back, and the
 * team-picture step follows.
 */
#include "registration/TeamNameViewController.h"

#include "platform/BoundTo.h"
#include "registration/TeamIconViewController.h"
#include "shell/IdentityModel.h"

void TeamNameViewController::giveAnswer(const QString& text) {
    checkCompNameIfExist(text, boundTo(this, [this, text] {
                             identityModel()->setPdName(text);
                             callUpdateIdentityInfo("pdName", identityModel()->pdName());
                         }));
}

ViewController* TeamNameViewController::makeNextStep() {
    return new TeamIconViewController();
}
