#pragma once
#include <QPointer>

#include "platform/Label.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class QPushButton;
class TextField;

// The withdrawal: an amount in yuan and the login password, checked here in a fixed order
// before "User/withdrawCash" is sent; success returns to the root of the stack.
class MoneyViewController : public RootViewController {
    Q_OBJECT
public:
    // `money`: the available balance as the wallet showed it ("12.34").
    explicit MoneyViewController(const QString& money, QObject* parent = nullptr);

    // The minimum withdrawal in fen as text; builds the notice under the button.
    QString miniSum() const { return miniSum_; }
    void setMiniSum(const QString& miniSum);

    void viewDidLoad() override;

    TextField* textField1() const { return textField1_; }
    TextField* textField2() const { return textField2_; }
    QPushButton* withdrawButton() const { return withdrawButton_; }
    QLabel* tipLabel() const { return tipLabel_; }

    // The amount filter: whether replacing `length` characters at `location` of `text`
    // by `replacement` leaves an amount that can still be typed.
    bool shouldChangeCharactersInRange(const QString& text, int location, int length,
                                       const QString& replacement) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUI();
    void getMoneyClick();
    void uploadNewOrder(qint64 cashFen);
    qint64 minimumFen() const;

    QString money_;
    QString miniSum_;
    QString userID_;
    QWidget* backView_ = nullptr;
    TextField* textField1_ = nullptr;
    TextField* textField2_ = nullptr;
    QPushButton* withdrawButton_ = nullptr;
    QWidget* grayLine2_ = nullptr;
    Label* tipLabel_ = nullptr;
    bool sending_ = false;
    Sender api_;
};
