#pragma once
#include <QString>

#include "shell/RootViewController.h"

// The feedback screen ("意见反馈"); this cut shows its bar, whose back button leaves.
class FeedbackViewController : public RootViewController {
    Q_OBJECT
public:
    explicit FeedbackViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
};
