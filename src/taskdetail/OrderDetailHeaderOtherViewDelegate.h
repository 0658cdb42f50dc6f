#pragma once

// Told by the grabbed-mode task header of a tap on its map.
class OrderDetailHeaderOtherViewDelegate {
public:
    virtual ~OrderDetailHeaderOtherViewDelegate() = default;
    virtual void orderDetailHeaderOtherViewDidClickMap() = 0;
};
