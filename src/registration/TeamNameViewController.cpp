#include "registration/TeamNameViewController.h"

#include "registration/TeamIconViewController.h"
#include "shell/IdentityModel.h"

void TeamNameViewController::giveAnswer(const QString& text) {
    const QPointer<TeamNameViewController> self(this);
    checkCompNameIfExist(text, [self, text] {
        if (!self) return;
        self->identityModel()->setPdName(text);
        self->callUpdateIdentityInfo("pdName", self->identityModel()->pdName());
    });
}

ViewController* TeamNameViewController::makeNextStep() {
    return new TeamIconViewController();
}
