#pragma once

// Told by the market-mode task header of taps on its publisher row and its map.
class OrderDetailHeaderViewDelegate {
public:
    virtual ~OrderDetailHeaderViewDelegate() = default;
    virtual void orderDetailHeaderViewDidClickTeamItem() = 0;
    virtual void orderDetailHeaderViewDidClickMap() = 0;
};
