#pragma once
#include <QString>

#include "shell/RootViewController.h"

// Tells that the identity photos are under review; this cut shows its bar, whose back button
// leaves.
class UploadSuccessViewController : public RootViewController {
    Q_OBJECT
public:
    explicit UploadSuccessViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // Whether the screen was pushed (YES) or presented (NO).
    bool isToShowLeft() const { return isToShowLeft_; }
    void setIsToShowLeft(bool show) { isToShowLeft_ = show; }

private:
    bool isToShowLeft_ = false;
};
