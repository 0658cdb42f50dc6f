/*
 * Stores the typed short name in the record and asks the back end whether it is taken. Only in
 * that check's callback is it sent as "pdName". The next step is the position.
 */
#include "registration/CompanyNameViewController.h"

#include "platform/BoundTo.h"
#include "registration/PositionViewController.h"
#include "shell/IdentityModel.h"

void CompanyNameViewController::giveAnswer(const QString& text) {
    identityModel()->setPdName(text);
    checkCompNameIfExist(text, boundTo(this, [this, text] {
                             identityModel()->setPdName(text);
                             callUpdateIdentityInfo("pdName", identityModel()->pdName());
                         }));
}

ViewController* CompanyNameViewController::makeNextStep() {
    return new PositionViewController();
}
