/*
 * Stores the typed name on the shared identity model, sends it to the back end and leads on to the
 * sex step.
 */
#include "registration/PersonNameViewController.h"

#include "registration/SexViewController.h"
#include "shell/IdentityModel.h"

QString PersonNameViewController::questionText() const {
    // The role choice sets 0 for a person, 1 for a team and 2 for an employer; any other value
    // gets the general question.
    switch (ID()) {
        case 0:
            return "在您接受任务前,我们如何称呼您?";
        case 1:
            return "作为团队创建者,我们如何称呼您?";
        default:
            return "为了更好地为您服务,我们需要知道您的称呼?";
    }
}

void PersonNameViewController::giveAnswer(const QString& text) {
    identityModel()->setUserName(text);
    callUpdateIdentityInfo("userName", identityModel()->userName());
}

ViewController* PersonNameViewController::makeNextStep() {
    return new SexViewController();
}
