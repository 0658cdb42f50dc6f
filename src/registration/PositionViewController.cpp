/*
 * Stores the typed position on the shared identity model, sends it to the back end and leads on to
 * the task-type step.
 */
#include "registration/PositionViewController.h"

#include "registration/TaskTypeViewController.h"
#include "shell/IdentityModel.h"

void PositionViewController::giveAnswer(const QString& text) {
    identityModel()->setPosition(text);
    callUpdateIdentityInfo("position", identityModel()->position());
}

ViewController* PositionViewController::makeNextStep() {
    return new TaskTypeViewController();
}
