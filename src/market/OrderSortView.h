#pragma once
#include "market/ChoiceListView.h"

// The order panel of the filter bar.
class OrderSortView : public ChoiceListView {
public:
    using ChoiceListView::ChoiceListView;
    void setOrderSortCallBack(std::function<void(const QString&)> callBack) {
        choiceCallBack_ = std::move(callBack);
    }
};
