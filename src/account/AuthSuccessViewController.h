#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "shell/RootViewController.h"

// Tells that the real-name verification passed, with the verified name and the identity-card
// number, whose middle part is masked when it is well formed.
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

    QWidget* naviBar() const { return naviBar_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* cerIDLable() const { return cerIDLable_; }
    QPushButton* backBtn() const { return backBtn_; }

    // The number as shown: characters 7 to 14 (of 18) hidden behind 8 asterisks when the
    // number is well formed, else the number itself.
    static QString maskedNumber(const QString& cerID);
    void backBtnClick();

private:
    QString name_;
    QString cerID_;
    QPointer<QWidget> naviBar_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLabel> nameLabel_;
    QPointer<QLabel> cerIDLable_;
    QPointer<QPushButton> backBtn_;
};
