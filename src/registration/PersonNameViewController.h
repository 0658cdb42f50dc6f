#pragma once
#include "registration/TextStepViewController.h"

// The first step of every branch of the wizard: how the user wants to be addressed. Any
// text of at least one character is sent as typed; the close button leaves the wizard.
class PersonNameViewController : public TextStepViewController {
    Q_OBJECT
public:
    explicit PersonNameViewController(QObject* parent = nullptr) : TextStepViewController(parent) {}

    bool isFirstStep() const override { return true; }
    double progressFraction() const override { return 1.0 / 5.0; }
    ViewController* makeNextStep() override;

protected:
    QString questionText() const override;
    QString placeholder() const override { return "请输入您的真实姓名"; }
    int questionTop() const override { return isCompact() ? 95 : 110; }
    int lineGap() const override { return isCompact() ? 10 : 22; }
    void giveAnswer(const QString& text) override;
};
