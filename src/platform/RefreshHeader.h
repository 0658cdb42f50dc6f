#pragma once
#include "platform/RefreshControl.h"

// The pull-down refresh header: sits above the content; pulling the content down past
// its height and letting go begins refreshing, which keeps the header showing until
// endRefreshing.
class RefreshHeader : public RefreshControl {
    Q_OBJECT
public:
    static constexpr int kHeight = 54;

    explicit RefreshHeader(std::function<void()> refreshingBlock, QWidget* parent = nullptr);

    void beginRefreshing() override;
    void endRefreshing() override;
    // Told by the scroll view while the content is dragged: whether letting go now
    // would begin refreshing.
    void setPulling(bool pulling);
};
