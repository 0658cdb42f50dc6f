#pragma once
#include "registration/IconStepViewController.h"

// The team's picture: the stock team picture until a photo is picked, and "下一步" usable
// only after a pick. Goes on to the business choice.
class TeamIconViewController : public IconStepViewController {
    Q_OBJECT
public:
    explicit TeamIconViewController(QObject* parent = nullptr) : IconStepViewController(parent) {}

    QString stepTitle() const override { return "团队注册"; }
    double progressFraction() const override { return 4.0 / 5.0; }
    ViewController* makeNextStep() override;

protected:
    QString questionText() const override { return "作为团队创建者,给您的团队创建个团队标识吧!"; }
    QImage firstImage(const QSize& pixels) override;
    QString field() const override { return "compHeadPortrait"; }
    void storeKey(const QString& key) override;
    bool usableWithoutPick() const override { return false; }
};
