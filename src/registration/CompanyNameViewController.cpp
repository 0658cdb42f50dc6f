#include "registration/CompanyNameViewController.h"

#include "registration/PositionViewController.h"
#include "shell/IdentityModel.h"

void CompanyNameViewController::giveAnswer(const QString& text) {
    identityModel()->setPdName(text);
    const QPointer<CompanyNameViewController> self(this);
    checkCompNameIfExist(text, [self, text] {
        if (!self) return;
        self->identityModel()->setPdName(text);
        self->callUpdateIdentityInfo("pdName", self->identityModel()->pdName());
    });
}

ViewController* CompanyNameViewController::makeNextStep() {
    return new PositionViewController();
}
