/*
 * Sets the header's titles and height. Beginning or ending a refresh tells the attached scroll
 * view that its refresh controls changed. Beginning also scrolls to the header before the action
 * runs.
 */
#include "platform/RefreshHeader.h"

#include "platform/ScrollView.h"

RefreshHeader::RefreshHeader(std::function<void()> refreshingBlock, QWidget* parent)
    : RefreshControl(std::move(refreshingBlock), parent) {
    setTitle(QStringLiteral("下拉可以刷新"), Idle);
    setTitle(QStringLiteral("松开立即刷新"), Pulling);
    setTitle(QStringLiteral("正在刷新数据中..."), Refreshing);
    resize(width(), kHeight);
}

void RefreshHeader::beginRefreshing() {
    if (isRefreshing()) return;
    setState(Refreshing);
    if (ScrollView* view = scrollView()) {
        view->refreshControlsChanged();
        view->scrollToRefreshHeader();
    }
    runRefreshingBlock();
}

void RefreshHeader::endRefreshing() {
    if (!isRefreshing()) return;
    setState(Idle);
    if (ScrollView* view = scrollView()) view->refreshControlsChanged();
}

void RefreshHeader::setPulling(bool pulling) {
    // A drag cannot move the state out of refreshing. setState runs only when the wanted state
    // differs from the current one.
    if (isRefreshing()) return;
    const State wanted = pulling ? Pulling : Idle;
    if (state() != wanted) setState(wanted);
}
