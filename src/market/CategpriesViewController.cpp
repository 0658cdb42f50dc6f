/*
 * A screen that lists tasks filtered by category, area and order, one page at a time. viewDidLoad
 * sets up a custom navigation bar when needed, requests the category tree and follows the city
 * list. When the categories arrive, sortSkuDataInArray builds two-level lists, creates the
 * SortView and the table once, and loads page 0. Every orders request carries a serial, and only
 * the answer to the latest one is applied; pageIndex_ steps back when a further page fails or
 * ends. The table shows one section per task, or a single empty cell when there are none.
 */
#include "market/CategpriesViewController.h"

#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QSet>

#include "market/CityRequestTool.h"
#include "market/EmptySkuCell.h"
#include "market/HomeOrderCell.h"
#include "market/SortView.h"
#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Saturating.h"
#include "platform/Screen.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RequestError.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"
#include "taskdetail/OrderDetailViewController.h"
#include "taskdetail/OrderHeaderModel.h"

namespace {
const QColor kCategoriesBackground(look::kPageBackground);
const char* kEmptyMessage = "一个Tavik都没有哎！快去通知团队接活吧！";

}  // namespace

CategpriesViewController::CategpriesViewController(QObject* parent) : RootViewController(parent) {}

void CategpriesViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    orderArray_.clear();
    // Only a name that was never set gets the default; an empty name set earlier stays empty.
    if (skuName_.isNull()) skuName_ = "全部品类";
    commonUIConfig();
    requestAllClasses();
    getLocaCitiesList();
}

void CategpriesViewController::commonUIConfig() {
    NavigationController* nav = navigationController();
    // The custom bar is built only when there is no navigation controller or its bar is hidden.
    if (nav && !nav->isNavigationBarHidden()) return;
    topY_ = look::kNavigationBarHeight;
    creatCustomNaviBar();
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->titleLabel()->setText("Tavik");
}

void CategpriesViewController::getLocaCitiesList() {
    CityRequestTool* tool = CityRequestTool::sharedInstance();
    // The current list is read at once; the callback replaces it and reloads the table when a new
    // list arrives.
    tool->setCityRequestCallBack(this, [this](const QList<WorkCityModel>& cities) {
        cityArray_ = cities;
        if (tableView_) tableView_->reloadData();
    });
    cityArray_ = tool->allCities();
}

void CategpriesViewController::requestAllClasses() {
    api_.postWithHost(VTNetworkingTool::apiHost(), "Frame/GetAllSku", std::nullopt)
        .done([this](const QJsonObject& answer) {
            const QJsonValue list = Envelope::payload(answer);
            // A payload that is not an array is ignored, leaving the screen without a sort panel
            // or a table.
            if (!list.isArray()) return;
            QList<SkuModel> models;
            for (const auto& item : list.toArray())
                if (item.isObject()) models.append(SkuModel::skuModelWithDic(item.toObject()));
            sortSkuDataInArray(models);
        });
}

void CategpriesViewController::sortSkuDataInArray(const QList<SkuModel>& listed) {
    // A category listed again is the same category: it is kept once, so that the lists
    // stay as long as the answer and not its square.
    QList<SkuModel> models;
    QSet<QString> seen;
    for (const SkuModel& model : listed) {
        // Empty ids are never treated as duplicates; a list with A, B, A keeps A, B.
        if (!model.skuID.isEmpty() && seen.contains(model.skuID)) continue;
        seen.insert(model.skuID);
        models.append(model);
    }
    // The children of each parent in one pass, so a long list takes linear time.
    QHash<QString, QList<SkuModel>> childrenOf;
    // For children A and B of "7" and top-level "7" itself, childrenOf holds "7" -> [A, B] and "0"
    // -> ["7"].
    for (const SkuModel& child : models) childrenOf[child.FatherId].append(child);
    QList<SkuModel> first;
    QList<QList<SkuModel>> second;
    for (const SkuModel& parent : models) {
        // Top-level categories have FatherId "0". Each gets a second-level list that starts with
        // one named entry; after the prepend below, first[k+1] pairs with second[k].
        if (parent.FatherId != "0") continue;
        first.append(parent);
        second.append(QList<SkuModel>{SkuModel::named("全部")} + childrenOf.value(parent.skuID));
    }
    first.prepend(SkuModel::named("全部品类"));
    setSortView(first, second);
    initOrdersTableView();
    requestOrdersShowHud(true);
}

void CategpriesViewController::setSortView(const QList<SkuModel>& first,
                                           const QList<QList<SkuModel>>& second) {
    // Created once; a later category answer does not rebuild the panel.
    if (sortView_) return;
    const int top = int(topY_);
    const QRect full(0, top, Screen::width(), Screen::height() - top);
    sortView_ = new SortView({skuName_, "全部区域", "综合排序"}, first, second, full, sku_, view());
    sortView_->show();
    // Open, the panel covers the rest of the screen; closed, it shrinks to its strip.
    sortView_->showCallBack = [this, top](bool show) {
        sortView_->setGeometry(0, top, Screen::width(),
                               show ? Screen::height() - top : SortView::kStripHeight);
    };
    sortView_->sortCallBack = [this](const QString& sku, const QString& inside,
                                     const QString& order) {
        // A null category becomes an empty string for the request body.
        sku_ = sku.isNull() ? QString("") : sku;
        isInside_ = inside;
        orderBy_ = order;
        // A new filter starts again from page 0.
        pageIndex_ = 0;
        requestOrdersShowHud(true);
    };
    sortView_->showCallBack(false);
    // Closed panels slide out from under the bar and the navigation bar.
    if (customNavBar()) sortView_->stackUnder(customNavBar());
}

void CategpriesViewController::initOrdersTableView() {
    if (tableView_) return;
    // The table starts 6 px below the filter strip.
    const int y = int(topY_) + SortView::kStripHeight + 6;
    tableView_ = new TableView(TableView::StylePlain, view());
    tableView_->setObjectName("CategoryTaskTable");
    tableView_->setGeometry(0, y, Screen::width(), Screen::height() - y);
    tableView_->setBackgroundColor(kCategoriesBackground);
    tableView_->setSeparatorColor(Qt::transparent);
    tableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    tableView_->registerClass<HomeOrderCell>("HomeOrderCell");
    tableView_->registerClass<EmptySkuCell>("EmptySkuCell");
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    // Kept under the sort view so that open panels cover the list.
    if (sortView_) tableView_->stackUnder(sortView_);
    refreshTableView();
}

void CategpriesViewController::refreshTableView() {
    setTableRefresh();
    tableView_->reloadData();
}

void CategpriesViewController::setTableRefresh() {
    // The header is made once. The footer exists only while there are tasks, so an empty list
    // offers no load-more.
    if (!tableView_->refreshHeader()) {
        auto* header = new RefreshHeader([this] {
            pageIndex_ = 0;
            requestOrdersShowHud(false);
        });
        header->setBackgroundColor(kCategoriesBackground);
        tableView_->setRefreshHeader(header);
    }
    if (orderArray_.isEmpty()) {
        tableView_->setRefreshFooter(nullptr);
    } else if (!tableView_->refreshFooter()) {
        auto* footer = new RefreshFooter([this] { loadMoreData(); });
        footer->setTitle("上拉加载更多", RefreshControl::Idle);
        footer->setTitle("正在加载...", RefreshControl::Refreshing);
        footer->stateLabel()->setFont(Fonts::systemFont(look::kBodyFontSize));
        footer->setBackgroundColor(kCategoriesBackground);
        tableView_->setRefreshFooter(footer);
    }
}

void CategpriesViewController::loadMoreData() {
    // The page is advanced before the request; the answer handlers step it back when that page
    // brings nothing.
    ++pageIndex_;
    requestOrdersShowHud(false);
}

void CategpriesViewController::endRefreshing() {
    if (!tableView_) return;
    if (RefreshHeader* header = tableView_->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = tableView_->refreshFooter()) footer->endRefreshing();
}

void CategpriesViewController::requestOrdersShowHud(bool showHud) {
    // Null values are normalized to empty strings before they go into the body.
    if (orderBy_.isNull()) orderBy_ = "";
    if (isInside_.isNull()) isInside_ = "";
    const QString longitude = storedText(StoredKey::kLongitude);
    const QString latitude = storedText(StoredKey::kLatitude);
    const QJsonObject body{
        {"UserId", storedInteger(StoredKey::kUserID)},
        {"Sku", sku_.isNull() ? QString("") : sku_},
        {"Pagesize", kPageSize},
        {"Pageindex", pageIndex_},
        {"Citycode", storedInteger(StoredKey::kCityID)},
        {"Longitude", longitude.isNull() ? QString("") : longitude},
        {"Latitude", latitude.isNull() ? QString("") : latitude},
        {"Inside", isInside_},
        {"Orderby", orderBy_},
    };
    // Each request takes a new serial; an answer is applied only if no newer request has been sent
    // since.
    const quint64 serial = ++requestSerial_;
    const qint64 page = pageIndex_;
    api_.post("MobileBusi/recommendList", body)
        .overlay(showHud)
        .answered([this, serial, page](const QJsonObject& answer) {
            if (serial == requestSerial_) handleOrders(answer, page);
        })
        .fail([this, serial, page] {
            if (serial == requestSerial_) handleOrdersFailure(page);
        });
}

void CategpriesViewController::handleOrders(const QJsonObject& answer, qint64 requestedPage) {
    endRefreshing();
    const QString code = Envelope::code(answer);
    // A first page answering "0" or "999" replaces the list; any other code leaves the tasks shown
    // in place.
    if (requestedPage == 0 && (code == "0" || code == "999")) orderArray_.clear();
    if (code == "0") {
        const int before = int(orderArray_.size());
        orderArray_.appendRows(Envelope::payload(answer).toArray());
        if (requestedPage == 0) {
            refreshTableView();
            return;
        }
        // A further page adds its tasks below the ones shown, which stay as they are.
        setTableRefresh();
        // With 10 tasks shown and 10 more arriving, sections 10 to 19 are inserted.
        tableView_->insertSections(before, int(orderArray_.size()) - before);
        return;
    }
    refreshTableView();
    if (code == "999") {
        // "999" on a later page means no more data; on page 0 it stays silent and the empty cell
        // shows instead.
        if (requestedPage > 0) HUDTool::showErrorOnTheWindow("没有更多数据了", 1.0);
    } else {
        HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
    }
    // Any unsuccessful code steps the page back: a page 2 answering "999" leaves pageIndex_ at 1,
    // so the next load-more asks for page 2 again.
    if (pageIndex_ > 0) --pageIndex_;
}

void CategpriesViewController::handleOrdersFailure(qint64 requestedPage) {
    endRefreshing();
    HUDTool::showErrorOnTheWindow(RequestError::kConnectionError, 1.0);
    // A failed load-more asks for the same page next time instead of skipping it.
    if (requestedPage > 0 && pageIndex_ == requestedPage) --pageIndex_;
}

void CategpriesViewController::resetDataAtIndexPath(const IndexPath& indexPath, qint64 change) {
    if (indexPath.section < 0 || indexPath.section >= orderArray_.size()) return;
    HomeOrderModel& task = orderArray_[indexPath.section];
    // The count is adjusted with saturation, so it cannot overflow.
    task.count = Saturating::add(task.count, change);
    if (tableView_) tableView_->reloadRowsAtIndexPaths({indexPath});
}

int CategpriesViewController::numberOfSectionsInTableView(TableView*) {
    // An empty list still has one section, holding the empty cell.
    return orderArray_.isEmpty() ? 1 : int(orderArray_.size());
}

int CategpriesViewController::numberOfRowsInSection(TableView*, int) {
    return 1;
}

qreal CategpriesViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // The empty cell fills the screen below the filter strip.
    if (orderArray_.isEmpty()) return Screen::height() - topY_ - SortView::kStripHeight;
    return HomeOrderCell::kRowHeight;
}

TableCell* CategpriesViewController::cellForRowAtIndexPath(TableView* tableView,
                                                           const IndexPath& indexPath) {
    // A section beyond the list also gets the empty cell rather than indexing out of range.
    if (orderArray_.isEmpty() || indexPath.section >= orderArray_.size()) {
        auto* cell = static_cast<EmptySkuCell*>(
            tableView->dequeueReusableCellWithIdentifier("EmptySkuCell"));
        cell->setSelectionStyle(TableCell::SelectionStyleNone);
        cell->messageLabel()->setText(kEmptyMessage);
        return cell;
    }
    auto* cell =
        static_cast<HomeOrderCell*>(tableView->dequeueReusableCellWithIdentifier("HomeOrderCell"));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    cell->setCityArray(cityArray_);
    cell->setOrderModel(orderArray_[indexPath.section]);
    return cell;
}

void CategpriesViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                       const IndexPath& indexPath) {
    // Any tap first scrolls the list back to the top.
    tableView->setContentOffset(QPointF(0, 0));
    if (indexPath.section < 0 || indexPath.section >= orderArray_.size()) return;
    // Without a navigation stack there is nowhere to show the detail.
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    const HomeOrderModel& task = orderArray_[indexPath.section];
    setHidesBottomBarWhenPushed(true);
    auto* detail = new OrderDetailViewController();
    auto model = std::make_shared<OrderHeaderModel>();
    task.fillOrderHeaderModel(*model);
    detail->setOrderModel(model);
    // The list may have changed by the time the detail calls back: find the task again.
    const qint64 pid = task.pid;
    const qint64 cpid = task.cpid;
    // The callback adjusts the count only while the same section still holds the task with this
    // pid and cpid.
    auto correct = boundTo(this, [this, indexPath, pid, cpid](qint64 change) {
        const auto& list = orderArray_;
        if (indexPath.section < list.size() && list[indexPath.section].pid == pid &&
            list[indexPath.section].cpid == cpid)
            resetDataAtIndexPath(indexPath, change);
    });
    // Grabbing the task lowers its count by one; giving it up raises it by one.
    detail->setGrabCallBack([correct]() mutable { correct(qint64(-1)); });
    detail->setGiveUpCallBack([correct]() mutable { correct(qint64(+1)); });
    navigation->pushViewController(detail, true);
}
