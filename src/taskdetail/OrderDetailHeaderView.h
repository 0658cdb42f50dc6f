#pragma once
#include <QList>
#include <QWidget>
#include <memory>

#include "market/WorkCityModel.h"
#include "platform/Label.h"
#include "taskdetail/OrderHeaderModel.h"

class MapView;
class OrderDetailHeaderViewDelegate;
class QLabel;
class TaskMapBlock;

// The header of a task offered on the market: the task block (name, paused mark, price,
// tags, progress of the copies, validity and period), the publisher row and the small map
// with the promotion-range badge. It sets its own height when built.
class OrderDetailHeaderView : public QWidget {
    Q_OBJECT
public:
    OrderDetailHeaderView(const QRect& frame, std::shared_ptr<OrderHeaderModel> orderModel,
                          QWidget* parent = nullptr);

    std::shared_ptr<OrderHeaderModel> orderModel() const { return orderModel_; }
    void setDelegate(OrderDetailHeaderViewDelegate* delegate) { delegate_ = delegate; }
    MapView* mapView() const;
    TaskMapBlock* mapBlock() const { return sectionThree_; }
    QList<WorkCityModel> cityArray() const { return cityArray_; }

    // The name of the city with the code (the last equal city wins), "" when none.
    QString cityNameForID(const QString& code) const;
    bool judgeInCircle() const;
    void refreshFlagView();

    QWidget* flagView() const { return flagView_; }
    QLabel* priceLabel() const { return priceLabel_; }
    QLabel* totalLabel() const { return totalLabel_; }
    QLabel* remainLabel() const { return remainLabel_; }
    QLabel* percentLabel() const { return percentLabel_; }
    QWidget* progressFill() const { return progressFill_; }
    QLabel* periodLabel() const { return periodLabel_; }
    QLabel* validityLabel() const { return validityLabel_; }
    QWidget* teamRow() const { return sectionTwo_; }

private:
    void resetSelf();
    void creatDefaultTypeUI();
    void addFalgOnFalgView();
    void getLocaCitiesList();
    void teamItemClick();
    void mapClick();

    std::shared_ptr<OrderHeaderModel> orderModel_;
    OrderDetailHeaderViewDelegate* delegate_ = nullptr;
    QList<WorkCityModel> cityArray_;
    QWidget* sectionOne_ = nullptr;
    QWidget* sectionTwo_ = nullptr;
    TaskMapBlock* sectionThree_ = nullptr;
    QWidget* flagView_ = nullptr;
    Label* priceLabel_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QLabel* remainLabel_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    QWidget* progressFill_ = nullptr;
    QLabel* periodLabel_ = nullptr;
    QLabel* validityLabel_ = nullptr;
};
