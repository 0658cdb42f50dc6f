#pragma once
#include "registration/IconStepViewController.h"

// The head picture of the individual worker and the team creator: until a photo is picked
// it is made from the first character of the name given in the first step, so the step
// never waits for a photo. The individual goes on to the business choice, the team
// creator to the team name.
class HeadIconViewController : public IconStepViewController {
    Q_OBJECT
public:
    explicit HeadIconViewController(QObject* parent = nullptr) : IconStepViewController(parent) {}

    double progressFraction() const override { return ID() == 0 ? 7.0 / 10.0 : 2.0 / 3.0; }
    ViewController* makeNextStep() override;

protected:
    QString questionText() const override {
        return "为了让别人更容易认识到您,上传一张属于自己的头像吧!";
    }
    QImage firstImage(const QSize& pixels) override;
    QString field() const override { return "headPortrait"; }
    void storeKey(const QString& key) override;
    bool usableWithoutPick() const override { return true; }
};
