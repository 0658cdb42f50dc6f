#pragma once
#include "registration/WizardStepViewController.h"

// The second step of every branch: two cards, "我是帅气的男士" ("sex" "0") and "我是漂亮的女士"
// ("1"). A tap is the answer; one answer at a time is sent. The employer goes on to the
// company name, the others to the birth date.
class SexViewController : public WizardStepViewController {
    Q_OBJECT
public:
    explicit SexViewController(QObject* parent = nullptr) : WizardStepViewController(parent) {}

    double progressFraction() const override { return 2.0 / 5.0; }
    void setUI() override;
    ViewController* makeNextStep() override;

    // The tapped card's tag: 1001 male, any other female.
    void nextStep(int tag);
};
