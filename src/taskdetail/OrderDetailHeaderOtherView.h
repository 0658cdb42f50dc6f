#pragma once
#include <QColor>
#include <QWidget>
#include <memory>

#include "platform/Label.h"
#include "taskdetail/OrderHeaderModel.h"

class MapView;
class OrderDetailHeaderOtherViewDelegate;
class QLabel;
class TaskMapBlock;

// The header of a task the worker has grabbed: name and state, commission, the time left
// until the case's deadline, the publishing team with a state image, and the small map
// with the promotion-range badge. Built once; it sets its own height.
class OrderDetailHeaderOtherView : public QWidget {
    Q_OBJECT
public:
    OrderDetailHeaderOtherView(const QRect& frame, std::shared_ptr<OrderHeaderModel> orderModel,
                               QWidget* parent = nullptr);

    std::shared_ptr<OrderHeaderModel> orderModel() const { return orderModel_; }
    QString flagStr() const { return flagStr_; }
    void setDelegate(OrderDetailHeaderOtherViewDelegate* delegate) { delegate_ = delegate; }
    MapView* mapView() const;
    TaskMapBlock* mapBlock() const { return sectionTwo_; }

    // The remaining-time text of the case's deadline, empty for none.
    QString countInfo() const;
    bool judgeInCircle() const;

    QLabel* stateLabel() const { return stateLabel_; }
    QLabel* priceLabel() const { return priceLabel_; }
    QLabel* countLabel() const { return countLabel_; }
    QLabel* rightImgView() const { return rightImgView_; }
    // The name of the state image shown, empty when hidden.
    QString stateImageName() const { return stateImageName_; }

private:
    void resetSelf();
    void mapClick();

    std::shared_ptr<OrderHeaderModel> orderModel_;
    QString flagStr_;
    QColor flagColor_;
    OrderDetailHeaderOtherViewDelegate* delegate_ = nullptr;
    QWidget* sectionOne_ = nullptr;
    TaskMapBlock* sectionTwo_ = nullptr;
    QLabel* stateLabel_ = nullptr;
    Label* priceLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* rightImgView_ = nullptr;
    QString stateImageName_;
};
