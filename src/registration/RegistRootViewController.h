#pragma once
#include "shell/RootViewController.h"

// The base of the registration and forgotten-password steps.
class RegistRootViewController : public RootViewController {
    Q_OBJECT
public:
    explicit RegistRootViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    // Which step a new screen shows (0 the mobile number); set before it is pushed.
    qint64 currentStepIndex() const { return currentStepIndex_; }
    void setCurrentStepIndex(qint64 index) { currentStepIndex_ = index; }

private:
    qint64 currentStepIndex_ = 0;
};
