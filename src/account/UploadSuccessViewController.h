#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>

#include "shell/RootViewController.h"

// Tells that the identity photos were submitted and are under review. Pushed by the "我的"
// tab it offers a back button; presented after a submission it offers a close button, which
// runs the close callback first and then goes.
class UploadSuccessViewController : public RootViewController {
    Q_OBJECT
public:
    explicit UploadSuccessViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // Whether the screen was pushed (YES) or presented (NO).
    bool isToShowLeft() const { return isToShowLeft_; }
    void setIsToShowLeft(bool show) { isToShowLeft_ = show; }
    void setCloseCallBack(std::function<void()> callBack) { closeCallBack_ = std::move(callBack); }

    QWidget* naviBar() const { return naviBar_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* detailLabel() const { return detailLabel_; }
    QPushButton* leftBtn() const { return leftBtn_; }
    QPushButton* leftClearBtn() const { return leftClearBtn_; }
    QPushButton* rightBtn() const { return rightBtn_; }

    void leftBtnClick();
    void rightBtnClick();

private:
    bool isToShowLeft_ = false;
    std::function<void()> closeCallBack_;
    QPointer<QWidget> naviBar_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLabel> detailLabel_;
    QPointer<QPushButton> leftBtn_;
    QPointer<QPushButton> leftClearBtn_;
    QPointer<QPushButton> rightBtn_;
};
