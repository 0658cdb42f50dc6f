#pragma once
#include <functional>
#include <memory>

#include "shell/RootViewController.h"
#include "taskdetail/OrderHeaderModel.h"

class QLabel;

// The detail screen of one task, opened from the market lists with the task's model.
// This first cut shows the task's name under the orange bar; the bar's back button pops it.
class OrderDetailViewController : public RootViewController {
    Q_OBJECT
public:
    using CallBack = std::function<void()>;

    explicit OrderDetailViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    // The screen shares the model with its opener, which may fill it after handing it over.
    std::shared_ptr<OrderHeaderModel> orderModel() const { return orderModel_; }
    void setOrderModel(std::shared_ptr<OrderHeaderModel> model) { orderModel_ = std::move(model); }

    // Run after a successful grab and a successful give-up.
    CallBack grabCallBack() const { return grabCallBack_; }
    void setGrabCallBack(CallBack block) { grabCallBack_ = std::move(block); }
    CallBack giveUpCallBack() const { return giveUpCallBack_; }
    void setGiveUpCallBack(CallBack block) { giveUpCallBack_ = std::move(block); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    QLabel* nameLabel() const { return nameLabel_; }

private:
    std::shared_ptr<OrderHeaderModel> orderModel_;
    CallBack grabCallBack_;
    CallBack giveUpCallBack_;
    QLabel* nameLabel_ = nullptr;
};
