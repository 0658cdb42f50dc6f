#pragma once
#include "registration/TextStepViewController.h"

// The employer's company short name: 3 to 8 UTF-16 units, checked with the back end for
// being free before it is sent.
class CompanyNameViewController : public TextStepViewController {
    Q_OBJECT
public:
    explicit CompanyNameViewController(QObject* parent = nullptr)
        : TextStepViewController(parent) {}

    QString stepTitle() const override { return "我是雇主"; }
    double progressFraction() const override { return 3.0 / 5.0; }
    ViewController* makeNextStep() override;

protected:
    QString questionText() const override { return "为了真实可靠性,请告诉我您的公司的名称"; }
    QString placeholder() const override { return "请输入公司简称(3~8个字)"; }
    int questionTop() const override { return isCompact() ? 90 : 105; }
    int lineGap() const override { return isCompact() ? 10 : 22; }
    int minimumLength() const override { return 3; }
    int maximumLength() const override { return 8; }
    void giveAnswer(const QString& text) override;
};
