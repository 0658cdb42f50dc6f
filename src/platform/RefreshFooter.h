#pragma once
#include "platform/RefreshControl.h"

// The load-more footer: sits after the content; pulling the content up until the footer
// shows begins refreshing. In the no-more-data state it shows its title and never
// begins by itself.
class RefreshFooter : public RefreshControl {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit RefreshFooter(std::function<void()> refreshingBlock, QWidget* parent = nullptr);

    void beginRefreshing() override;
    void endRefreshing() override;
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
};
