#pragma once
#include <QString>

#include "shell/RootViewController.h"

// Tells that the real-name verification passed, for the verified name and number; this cut shows
// its bar, whose back button leaves.
class AuthSuccessViewController : public RootViewController {
    Q_OBJECT
public:
    explicit AuthSuccessViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // The verified name and identity-card number.
    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    QString cerID() const { return cerID_; }
    void setCerID(const QString& cerID) { cerID_ = cerID; }

private:
    QString name_;
    QString cerID_;
};
