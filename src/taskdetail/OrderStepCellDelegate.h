#pragma once
#include <QtGlobal>

// Told by the steps row each time it has fixed its height (the height it now needs).
class OrderStepCellDelegate {
public:
    virtual ~OrderStepCellDelegate() = default;
    virtual void didSetStepDetailModel(qreal height) = 0;
};
