/*
 * Runs a paged list of money records. viewDidLoad builds the column titles and the table, then
 * prepareDataSource empties the list and asks for page 0; each pull on the footer asks for the
 * current index again. handlePage appends the records of an accepted page and advances
 * currentPage_ only when the payload is not null, so a refused, failed or null-payload answer
 * leads to the same page being asked for next time. The table shows one tall notice row while
 * dataSource_ is empty, and one MoneyCell per record otherwise. Subclasses supply a Kind and may
 * override prepareWindow and extraParameters.
 */
#include "wallet/MoneyListViewController.h"

#include <QJsonArray>

#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/RefreshFooter.h"
#include "platform/Screen.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RequestError.h"
#include "shell/CustomNaviBar.h"
#include "wallet/MoneyCell.h"

namespace {
// The table starts directly under the one-pixel line that setupUI draws at y 104.
constexpr int kTableTop = 105;
}  // namespace

MoneyListViewController::MoneyListViewController(Kind kind, QObject* parent)
    : RootViewController(parent), kind_(std::move(kind)) {}

void MoneyListViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->titleLabel()->setText(kind_.title);
    setupUI();
    prepareDataSource();
    moneyTableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    moneyTableView_->setScrollDelegate(this);
    moneyTableView_->setDelegate(this);
    moneyTableView_->setDataSource(this);
}

void MoneyListViewController::setupUI() {
    const int w = Screen::width();
    const int h = Screen::height();
    moneyTableView_ = new TableView(TableView::StylePlain, view());
    moneyTableView_->setObjectName("MoneyTable");
    moneyTableView_->setGeometry(0, kTableTop, w, h - kTableTop);
    // Two reuse identifiers, one for record rows and one for the empty-list notice;
    // cellForRowAtIndexPath dequeues by these same strings.
    moneyTableView_->registerClass<MoneyCell>("MoneyCell");
    moneyTableView_->registerClass<TableCell>("emptyCell");
    // Titles use the same quarter edges as MoneyCell's columns, so each title lines up above its
    // column.
    for (int i = 0; i < kind_.columnTitles.size(); ++i) {
        auto* title = new Label(kind_.columnTitles.at(i), view());
        title->setFont(Fonts::systemFont(look::kLargeFontSize));
        title->setAlignment(Qt::AlignCenter);
        title->setGeometry(i * w / 4, look::kNavigationBarHeight, (i + 1) * w / 4 - i * w / 4, 40);
    }
    auto* line = new QWidget(view());
    fillBackground(line, colorHex::colorWithHexString(look::kLightSeparator));
    line->setGeometry(0, 104, w, 1);
    setTableRefresh();
    moneyTableView_->show();
}

void MoneyListViewController::setTableRefresh() {
    // The footer calls loadMoreData when pulled. handlePage later switches its Idle title to tell
    // whether more pages remain.
    auto* footer = new RefreshFooter([this] { loadMoreData(); });
    footer->setTitle("上拉加载更多", RefreshControl::Idle);
    footer->setTitle("正在加载...", RefreshControl::Refreshing);
    footer->stateLabel()->setFont(Fonts::systemFont(look::kBodyFontSize));
    footer->setBackgroundColor(colorHex::colorWithHexString(look::kPanelBackground));
    moneyTableView_->setRefreshFooter(footer);
}

void MoneyListViewController::prepareDataSource() {
    // prepareWindow runs before the list is emptied and the first request is built, so any state
    // it sets is in place when extraParameters is first called.
    prepareWindow();
    dataSource_.clear();
    currentPage_ = 0;
    myUserID_ = storedText(StoredKey::kUserID);
    requestPage();
}

void MoneyListViewController::requestPage() {
    // The user id is read again for every page request.
    myUserID_ = storedText(StoredKey::kUserID);
    QJsonObject parameters = extraParameters();
    // userId goes out as a JSON integer made from the stored text. These three keys are inserted
    // after extraParameters, so they replace any extra key with the same name.
    parameters.insert("userId", JsonValue::integerValue(myUserID_));
    parameters.insert("count", kPageSize);
    // currentPage_ counts accepted pages, so the first request sends 0 and the next one sends 1.
    parameters.insert("index", currentPage_);
    // A refusal may have a text of its own, so the page takes every answer.
    api_.post(kind_.path, parameters)
        .overlay()
        .answered([this](const QJsonObject& answer) { handlePage(answer); })
        .fail([this] {
            // The page index stays, so the next pull asks for the same page.
            endRefresh();
            HUDTool::showErrorOnTheWindow(RequestError::kConnectionError, 1.0);
        });
}

void MoneyListViewController::loadMoreData() {
    requestPage();
}

void MoneyListViewController::endRefresh() {
    if (RefreshFooter* footer = moneyTableView_->refreshFooter()) footer->endRefreshing();
}

void MoneyListViewController::handlePage(const QJsonObject& answer) {
    // The footer stops refreshing on every answer, refused or not, before anything else is done.
    endRefresh();
    if (!Envelope::succeeded(answer)) {
        HUDTool::showErrorOnTheWindow(
            kind_.refusalText.isEmpty() ? Envelope::message(answer) : kind_.refusalText, 1.5);
        return;
    }
    const QJsonValue payload = Envelope::payload(answer);
    if (payload.isNull()) {
        // No page: the same index is asked for next time.
        moneyTableView_->reloadData();
        return;
    }
    // Only an accepted, non-null page gets this far, so the next request asks for the following
    // index.
    ++currentPage_;
    // An absent payload, or one that is no list, counts as an empty page.
    const QJsonArray entries = payload.toArray();
    // A page with fewer than 20 entries switches the idle title to the all-loaded text. A full
    // page keeps the pull-up prompt, so a list of exactly 40 records needs a third pull, which
    // returns an empty page, before the end is shown.
    if (RefreshFooter* footer = moneyTableView_->refreshFooter())
        footer->setTitle(entries.size() < kPageSize ? "数据全部加载完毕" : "上拉加载更多",
                         RefreshControl::Idle);
    // The row count before this page, used both to detect the first load and to number the rows
    // being added.
    const int shown = int(dataSource_.size());
    // Entries that are not JSON objects are skipped, so fewer rows than entries may be added,
    // while the page-size test above still counts every entry.
    for (const auto& entry : entries)
        if (entry.isObject())
            dataSource_.append(MoneyListModel::moneyListWithDictionary(entry.toObject()));
    // The first rows take the place of the empty list's notice; a later page's rows go after
    // those loaded, which keep their heights and cells (a long list is never measured again).
    if (shown == 0) {
        moneyTableView_->reloadData();
        return;
    }
    QList<int> added;
    // With 20 rows already shown and 20 new records, the list holds rows 20 to 39, and only those
    // rows are passed to the table.
    for (int row = shown; row < int(dataSource_.size()); ++row) added.append(row);
    moneyTableView_->updateRowsInSection(0, {}, added, {});
}

int MoneyListViewController::numberOfRowsInSection(TableView*, int) {
    // An empty list still reports one row: the notice row.
    return dataSource_.isEmpty() ? 1 : int(dataSource_.size());
}

qreal MoneyListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // The single notice row is the screen height less 60; record rows use MoneyCell's fixed
    // height.
    return dataSource_.isEmpty() ? Screen::height() - 60 : MoneyCell::kRowHeight;
}

TableCell* MoneyListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                          const IndexPath& indexPath) {
    // Any row index outside dataSource_ falls through to the notice cell, as does every row while
    // the list is empty.
    if (!dataSource_.isEmpty() && indexPath.row >= 0 && indexPath.row < dataSource_.size()) {
        auto* cell =
            static_cast<MoneyCell*>(tableView->dequeueReusableCellWithIdentifier("MoneyCell"));
        // The type is set before the model, because setMoneyModel reads it to choose the date and
        // source texts.
        cell->setType(kind_.cellType);
        cell->setSelectionStyle(TableCell::SelectionStyleNone);
        cell->setMoneyModel(dataSource_.at(indexPath.row));
        return cell;
    }
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier("emptyCell");
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // A reused notice cell still holds the label from its last use. Its direct children are
    // deleted before a new label is added, so labels do not pile up.
    for (QWidget* child : cell->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    auto* label = new Label("当前没有账单!", cell->contentView());
    label->setObjectName("EmptyBillLabel");
    label->setFont(Fonts::systemFont(look::kBodyFontSize));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString("color: %1;").arg(look::kGreyText));
    // The notice sits a third of the way down the screen, measured from the row's top, rather than
    // centred in its row.
    label->setGeometry(0, Screen::height() / 3, Screen::width(), 20);
    label->show();
    return cell;
}

void MoneyListViewController::scrollViewDidScroll(ScrollView* scrollView) {
    // The list cannot be pulled down past its top.
    if (scrollView->contentOffset().y() < 0) scrollView->setContentOffset(QPointF(0, 0));
}
