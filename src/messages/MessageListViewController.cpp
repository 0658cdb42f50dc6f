/*
 * Shows the message list, pages through it with a server cursor and opens a message's content
 * screen. getMessageList fetches a page from ts_. handleList replaces the list for the first page
 * (ts_ 0) or appends to it, then stores the next cursor. Selecting a row marks it read and fetches
 * its content; route then picks, by message type, which extra request (if any) runs before a
 * MsgContentViewController is pushed. Swipe-delete asks the server and removes the row once the
 * server confirms. request wraps api_ for calls where only the payload matters.
 */
#include "messages/MessageListViewController.h"

#include <QJsonArray>

#include "cases/OrderModel.h"
#include "market/HomeOrderModel.h"
#include "messages/MsgContentViewController.h"
#include "messages/MsgListViewCell.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RegularTool.h"
#include "shell/CustomNaviBar.h"
#include "teams/TeamBaseInfoModel.h"

namespace {
const char* kListBackground = look::kPageBackground;
// Message types that route to getMyCaseContentWithModel.
const QStringList kWorkOrderTypes{"3040", "304", "3041", "3042"};
}  // namespace

void MessageListViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    view()->setStyleSheet(QString());
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, colorHex::colorWithHexString(kListBackground));
    view()->setPalette(palette);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("消息中心");
    // The back button returns to the navigation root, not just one screen back.
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popToRootViewController(true);
    }));
    // The list starts empty, so the table shows the placeholder row until the first page arrives.
    listArray_.clear();
    setupUI();
    getMessageList();
}

void MessageListViewController::setupUI() {
    listTable_ = new TableView(TableView::StylePlain, view());
    listTable_->setObjectName("MessageTable");
    listTable_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                            Screen::height() - look::kNavigationBarHeight);
    listTable_->setSeparatorStyle(TableView::SeparatorStyleNone);
    listTable_->setBackgroundColor(colorHex::colorWithHexString(kListBackground));
    listTable_->registerClass<MsgListViewCell>("MsgListCell");
    listTable_->registerClass<TableCell>("emptyCell");
    listTable_->setDataSource(this);
    listTable_->setDelegate(this);
    setTableRefresh();
    listTable_->show();
}

void MessageListViewController::setTableRefresh() {
    auto* header = new RefreshHeader([this] {
        // Pull-down resets the cursor, so the answer replaces the list; the footer leaves ts_ as
        // it is and appends the next page.
        ts_ = 0;
        getMessageList();
    });
    header->setBackgroundColor(colorHex::colorWithHexString(kListBackground));
    listTable_->setRefreshHeader(header);
    auto* footer = new RefreshFooter([this] { loadMoreData(); });
    footer->setTitle("上拉加载更多", RefreshControl::Idle);
    footer->setTitle("正在加载...", RefreshControl::Refreshing);
    footer->stateLabel()->setFont(Fonts::systemFont(look::kBodyFontSize));
    footer->setBackgroundColor(colorHex::colorWithHexString(kListBackground));
    listTable_->setRefreshFooter(footer);
}

void MessageListViewController::getMessageList() {
    // A newer request supersedes the answer of an older one.
    const quint64 serial = ++listSerial_;
    // Captured because ts_ may change before the answer comes; handleList needs the cursor this
    // page was asked for.
    const qint64 requestedTs = ts_;
    api_.post("News/list",
              {{"userId", storedInteger(StoredKey::kUserID)}, {"isApp", 1}, {"ts", ts_}})
        .overlay()
        // The answer of a superseded request shows nothing, not even its refusal.
        .answered([this, serial, requestedTs](const QJsonObject& answer) {
            if (serial == listSerial_) handleList(answer, requestedTs);
        })
        .fail([this, serial] {
            if (serial == listSerial_) endRefreshing();
        });
}

void MessageListViewController::loadMoreData() {
    getMessageList();
}

void MessageListViewController::endRefreshing() {
    if (RefreshHeader* header = listTable_->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = listTable_->refreshFooter()) footer->endRefreshing();
}

void MessageListViewController::handleList(const QJsonObject& answer, qint64 requestedTs) {
    endRefreshing();
    // A refused answer keeps the current list and cursor as they were.
    if (!Envelope::succeeded(answer)) {
        HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
        return;
    }
    // Only a first-page answer clears the list, so a pull-down refresh replaces everything.
    if (requestedTs == 0) listArray_.clear();
    const QJsonValue payload = Envelope::payload(answer);
    const QJsonValue result = payload.toObject().value("result");
    if (payload.isObject() && result.isArray()) {
        const QJsonArray messages = result.toArray();
        for (const auto& message : messages)
            if (message.isObject())
                listArray_.append(MsgListModel::msgModelWithDic(message.toObject()));
        // The cursor advances only on a non-empty page, so loading more after an empty page asks
        // for the same position again.
        if (!messages.isEmpty()) ts_ = JsonValue::integerValue(payload.toObject().value("nextTs"));
    }
    listTable_->reloadData();
}

int MessageListViewController::numberOfRowsInSection(TableView*, int) {
    // One row stands for the empty placeholder, so the count is never 0.
    return listArray_.isEmpty() ? 1 : int(listArray_.size());
}

qreal MessageListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // The placeholder row fills the whole screen below the navigation bar.
    return listArray_.isEmpty() ? Screen::height() - look::kNavigationBarHeight
                                : MsgListViewCell::kRowHeight;
}

TableCell* MessageListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    // Rows past the end of the list also get the placeholder, guarding against a stale row index.
    if (listArray_.isEmpty() || indexPath.row >= listArray_.size()) return emptyCell(tableView);
    auto* cell =
        static_cast<MsgListViewCell*>(tableView->dequeueReusableCellWithIdentifier("MsgListCell"));
    cell->setListModel(listArray_.at(indexPath.row));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // The separator is hidden on the last row only.
    cell->sepLine()->setVisible(indexPath.row != listArray_.size() - 1);
    return cell;
}

TableCell* MessageListViewController::emptyCell(TableView* tableView) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier("emptyCell");
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    QWidget* content = cell->contentView();
    // A reused placeholder cell still holds the image and label from last time; removing them
    // stops copies piling up.
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    fillBackground(content, colorHex::colorWithHexString(look::kPaleBackground));
    const int w = Screen::width();
    const int h = Screen::height();
    auto* image = new Label(content);
    image->setObjectName("EmptyMessageImage");
    image->setScaledContents(true);
    image->setPixmap(AppImages::imageNamed("kong_info"));
    // Centred and placed from the screen size, e.g. 375 by 667 puts the image at (142, 133) and
    // the label at y 233.
    image->setGeometry(w / 2 - 45, h / 2 - 200, 90, 90);
    auto* label = new Label("还没有消息哦~", content);
    label->setObjectName("EmptyMessageLabel");
    label->setFont(Fonts::systemFont(look::kRowFontSize));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString("color: %1;").arg(look::kCaptionText));
    label->setGeometry(0, h / 2 - 100, w, 20);
    image->show();
    label->show();
    return cell;
}

bool MessageListViewController::canEditRowAtIndexPath(TableView*, const IndexPath&) {
    // The placeholder row cannot be swiped for deletion.
    return !listArray_.isEmpty();
}

void MessageListViewController::commitDeleteForRowAtIndexPath(TableView*,
                                                              const IndexPath& indexPath) {
    // Ignores a row index outside the list.
    if (indexPath.row < 0 || indexPath.row >= listArray_.size()) return;
    callDeleteNews(listArray_.at(indexPath.row), indexPath);
}

void MessageListViewController::callDeleteNews(const MsgListModel& model,
                                               const IndexPath& indexPath) {
    const QString newsId = model.newsId;
    request("News/deleteNews", {{"userId", storedInteger(StoredKey::kUserID)}, {"newsId", newsId}},
            [this, newsId, indexPath](const QJsonValue&) {
                // The list may have changed meanwhile: remove the deleted message where it is now.
                QList<MsgListModel>& list = listArray_;
                // The first guess is the row the delete started from; the search below runs only
                // if that row no longer holds this message.
                qsizetype index = indexPath.row;
                if (index >= list.size() || list.at(index).newsId != newsId) {
                    index = -1;
                    for (qsizetype i = 0; i < list.size() && index < 0; ++i)
                        if (list.at(i).newsId == newsId) index = i;
                }
                // Already gone from the list, so there is no row to remove.
                if (index < 0) return;
                list.removeAt(index);
                // When the last message goes, the row count stays 1 because of the placeholder, so
                // deleting a row would not match the count; a full reload shows the placeholder
                // instead.
                if (list.isEmpty())
                    listTable_->reloadData();
                else
                    listTable_->deleteRowsAtIndexPaths({IndexPath::indexPathForRow(int(index), 0)});
            });
}

void MessageListViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (listArray_.isEmpty() || indexPath.row < 0 || indexPath.row >= listArray_.size()) return;
    // Kept so that updateMessageReadState knows which row to mark.
    selectRow_ = indexPath.row;
    updateMessageReadState();
    getReadContentWithModel(listArray_.at(indexPath.row));
}

void MessageListViewController::updateMessageReadState() {
    if (selectRow_ < 0 || selectRow_ >= listArray_.size()) return;
    // Marked read locally at once, before the content request answers.
    listArray_[selectRow_].readflag = "1";
    listTable_->reloadData();
}

void MessageListViewController::getReadContentWithModel(const MsgListModel& model) {
    request("News/readNewsContent",
            {{"userId", storedText(StoredKey::kUserID)}, {"newsId", model.newsId}},
            [this](const QJsonValue& payload) {
                // The content answer is parsed again as a message, and its type decides the route.
                if (payload.isObject()) route(MsgListModel::msgModelWithDic(payload.toObject()));
            });
}

// A type in none of these lists opens the content screen with the message alone.
void MessageListViewController::route(const MsgListModel& message) {
    if (kWorkOrderTypes.contains(message.type))
        getMyCaseContentWithModel(message);
    else if (message.type == "301")
        getTeamCaseContentWithModel(message);
    else if (message.type == "305")
        getTeamInviteContentWithModel(message);
    else if (message.type == "103")
        getInviteContentWith(message, std::nullopt);
    else
        push(contentScreen(message));
}

void MessageListViewController::getMyCaseContentWithModel(const MsgListModel& message) {
    // Asks for one case (index 0, count 1) by the message's extraId in the stored city.
    const QJsonObject body{{"userId", storedText(StoredKey::kUserID)},
                           {"type", 1},
                           {"index", 0},
                           {"count", 1},
                           {"instanceId", message.extraId},
                           {"cityCode", storedInteger(StoredKey::kCityID)}};
    request("Case/getMyCase", body, [this, message](const QJsonValue& payload) {
        const QJsonArray cases = payload.toObject().value("caseList").toArray();
        // If several cases come back, the last object in the list is the one shown.
        std::optional<OrderModel> last;
        for (const auto& entry : cases)
            if (entry.isObject()) last = OrderModel::orderModelWithDictionary(entry.toObject());
        // With no case in the answer, nothing opens.
        if (!last) return;
        MsgContentViewController* screen = contentScreen(message);
        screen->setOrderModel(*last);
        push(screen);
    });
}

void MessageListViewController::getTeamCaseContentWithModel(const MsgListModel& message) {
    // An extraId that is not a decimal id means nothing is requested and the tap has no effect.
    const std::optional<qint64> task = RegularTool::decimalId(message.extraId);
    if (!task) return;
    const QJsonObject body{{"UserId", storedInteger(StoredKey::kUserID)},
                           {"Pageindex", 0},
                           {"Pagesize", 1},
                           {"Citycode", storedInteger(StoredKey::kCityID)},
                           {"cpId", *task}};
    request("MobileBusi/recommendList", body, [this, message](const QJsonValue& payload) {
        if (!payload.isArray()) return;
        std::optional<HomeOrderModel> last;
        for (const auto& entry : payload.toArray())
            if (entry.isObject())
                last = HomeOrderModel::homeOrderModelWithDictionary(entry.toObject());
        // An empty or non-object list means no task came back.
        if (!last) {
            // The task is gone: the message shows as plain text.
            MsgListModel plain = message;
            plain.type = "101";
            push(contentScreen(plain));
            return;
        }
        MsgContentViewController* screen = contentScreen(message);
        screen->setHomeOrderModel(*last);
        push(screen);
    });
}

void MessageListViewController::getTeamInviteContentWithModel(const MsgListModel& message) {
    // A compId that is not a decimal id opens nothing.
    const std::optional<qint64> team = RegularTool::decimalId(message.compId);
    if (!team) return;
    request("Comp/getCompInfo", {{"compId", *team}}, [this, message](const QJsonValue& payload) {
        if (!payload.isObject()) return;
        TeamBaseInfoModel team;
        // Team details are filled by key from the payload, then passed on for the invitation step.
        team.setValuesForKeysWithDictionary(payload.toObject());
        getInviteContentWith(message, team);
    });
}

void MessageListViewController::getInviteContentWith(
    const MsgListModel& message, const std::optional<TeamBaseInfoModel>& baseInfoModel) {
    const std::optional<qint64> invitation = RegularTool::decimalId(message.extraId);
    // A non-decimal extraId stops the invitation before any request is made.
    if (!invitation) return;
    api_.post("User/ConfirmUserDept", {{"id", *invitation}})
        .detached()
        .overlay()
        .answered([this, message, baseInfoModel](const QJsonObject& answer) {
            // The content screen tells what the answer means, whatever its code.
            MsgContentViewController* screen = contentScreen(message);
            // Team details are attached only when they came through getTeamInviteContentWithModel;
            // type "103" passes none.
            if (baseInfoModel) screen->setBaseInfoModel(*baseInfoModel);
            if (screen->inviteBlock())
                screen->inviteBlock()(Envelope::code(answer), Envelope::message(answer));
            push(screen);
        });
}

void MessageListViewController::request(const QString& path, const QJsonObject& body,
                                        std::function<void(const QJsonValue& payload)> received) {
    // Only the payload reaches received; when the call fails, any pull-down or load-more spinner
    // is stopped so the list does not stay refreshing.
    api_.post(path, body)
        .overlay()
        .done([received = std::move(received)](const QJsonObject& answer) {
            received(Envelope::payload(answer));
        })
        .fail([this] { endRefreshing(); });
}

MsgContentViewController* MessageListViewController::contentScreen(const MsgListModel& message) {
    // A new screen is built for every route and handed to push.
    auto* screen = new MsgContentViewController();
    screen->setMsgModel(message);
    return screen;
}

void MessageListViewController::push(MsgContentViewController* screen) {
    // Both this screen and the pushed one are set to hide the bottom bar.
    setHidesBottomBarWhenPushed(true);
    screen->setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
}
