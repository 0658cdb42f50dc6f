/*
 * Fills in the head picture step. The starting image draws the first character of the record's
 * userName, whatever size is asked. The key is kept as headPortrait. ID() 0 goes on to the
 * business step, any other ID to the team name.
 */
#include "registration/HeadIconViewController.h"

#include "registration/BusinessViewController.h"
#include "registration/TeamNameViewController.h"
#include "services/TextImg.h"
#include "shell/IdentityModel.h"

QImage HeadIconViewController::firstImage(const QSize&) {
    return textImg::imageWithText(textImg::firstCharacter(identityModel()->userName()));
}

void HeadIconViewController::storeKey(const QString& key) {
    identityModel()->setHeadPortrait(key);
}

ViewController* HeadIconViewController::makeNextStep() {
    if (ID() == 0) return new BusinessViewController();
    return new TeamNameViewController();
}
