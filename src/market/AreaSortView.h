#pragma once
#include "market/ChoiceListView.h"

// The promotion-range panel of the filter bar.
class AreaSortView : public ChoiceListView {
public:
    using ChoiceListView::ChoiceListView;
    void setAreaCallBack(std::function<void(const QString&)> callBack) {
        choiceCallBack_ = std::move(callBack);
    }
};
