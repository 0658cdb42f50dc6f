#pragma once
#include "registration/WizardStepViewController.h"

// When the individual worker takes tasks: three cards, "全天随时可接" ("workTime" "1"),
// "周末节假日可接" ("2") and "时间不定" ("3"). A tap is the answer; one answer at a time is
// sent, and its acceptance leads to the work cities.
class JobTimeViewController : public WizardStepViewController {
    Q_OBJECT
public:
    explicit JobTimeViewController(QObject* parent = nullptr) : WizardStepViewController(parent) {}

    QString stepTitle() const override { return "个人注册"; }
    double progressFraction() const override { return 9.0 / 10.0; }
    void setUI() override;
    ViewController* makeNextStep() override;

    // The tapped card's tag: 1001, 1002 or 1003.
    void nextStep(int tag);
};
