#pragma once
#include "registration/TextStepViewController.h"

// The team creator names the team: 3 to 8 UTF-16 units; "下一步" first asks the back end
// whether the name is free and only then keeps and sends it.
class TeamNameViewController : public TextStepViewController {
    Q_OBJECT
public:
    explicit TeamNameViewController(QObject* parent = nullptr) : TextStepViewController(parent) {}

    QString stepTitle() const override { return "团队注册"; }
    double progressFraction() const override { return 11.0 / 15.0; }
    ViewController* makeNextStep() override;

protected:
    QString questionText() const override { return "作为团队的创建者,给您的团队起个名称吧!"; }
    QString placeholder() const override { return "请输入团队名称(3~8个字)"; }
    int questionTop() const override { return isCompact() ? 88 : 100; }
    int lineGap() const override { return isCompact() ? 8 : 32; }
    int fieldInset() const override { return 0; }
    int minimumLength() const override { return 3; }
    int maximumLength() const override { return 8; }
    void giveAnswer(const QString& text) override;
};
