#pragma once
#include "registration/TextStepViewController.h"

// The employer's position in the company: any text of at least one character, sent as typed.
class PositionViewController : public TextStepViewController {
    Q_OBJECT
public:
    explicit PositionViewController(QObject* parent = nullptr) : TextStepViewController(parent) {}

    QString stepTitle() const override { return "我是雇主"; }
    double progressFraction() const override { return 7.0 / 10.0; }
    ViewController* makeNextStep() override;

protected:
    QString questionText() const override { return "为了真实可靠性,请告诉我您的职位"; }
    QString placeholder() const override { return "请输入您的职位"; }
    int questionTop() const override { return isCompact() ? 90 : 105; }
    int lineGap() const override { return isCompact() ? 10 : 22; }
    void giveAnswer(const QString& text) override;
};
