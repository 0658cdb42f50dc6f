/*
 * Sets the footer's titles and height. Refreshing begins only from idle and ends only while
 * refreshing. No-more-data can be entered from any state and leaves only through resetNoMoreData.
 */
#include "platform/RefreshFooter.h"

#include "platform/ScrollView.h"

RefreshFooter::RefreshFooter(std::function<void()> refreshingBlock, QWidget* parent)
    : RefreshControl(std::move(refreshingBlock), parent) {
    setTitle(QStringLiteral("上拉加载更多"), Idle);
    setTitle(QStringLiteral("正在加载更多的数据..."), Refreshing);
    setTitle(QStringLiteral("已经全部加载完毕"), NoMoreData);
    resize(width(), kHeight);
}

void RefreshFooter::beginRefreshing() {
    if (state() != Idle) return;
    setState(Refreshing);
    runRefreshingBlock();
}

void RefreshFooter::endRefreshing() {
    if (isRefreshing()) setState(Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    setState(NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
    if (state() == NoMoreData) setState(Idle);
}
