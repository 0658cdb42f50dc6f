/*
 * Runs the "我的任务" screen: four tabs over one table, each tab with its own list in bussinessArray_
 * and its own next page index in pageArray_, both indexed by currentType_ - 1 for types 1 to 4.
 * callGetMyCaseType posts for one page and applyAnswer merges it, while requestSerial_ drops
 * answers of any request that is no longer the newest. Pull-down, the refresh notification and tab
 * switches restart a tab at page 0; pull-up asks for the next page. Taps on tabs, rows and the
 * message button go through checkUserType, which may ask for the user's role before running the
 * action.
 */
#include "mytasks/MissionViewController.h"

#include <QJsonArray>
#include <QPushButton>

#include "cases/Case.h"
#include "cases/CaseScreens.h"
#include "cases/FormDataManager.h"
#include "kits/AnalyticsKit.h"
#include "mytasks/MissionCell.h"
#include "mytasks/MissionDetailViewController.h"
#include "mytasks/ViewStyle.h"
#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ButtonSuperscript.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/MessagStateRequestTool.h"
#include "shell/CheckIdentityTool.h"

namespace {
constexpr int kTabHeight = 40;
// Tabs carry tags 1001 to 1004; subtracting this and adding 1 gives the case type.
constexpr int kFirstTabTag = 1001;
const char kMissionCell[] = "Mission";
const char kEmptyMissionCell[] = "emptyCell";
constexpr const char* kTabColor = look::kTitleText;
constexpr const char* kGround = look::kPageBackground;

bool hasNoRole(const QString& type) {
    // An empty stored type or "NO" counts as no role yet and leads to the identity check.
    return type.isEmpty() || type == QLatin1String("NO");
}

void setTitleColor(QPushButton* button, const char* hex) {
    viewStyle::setTextColor(button, colorHex::colorWithHexString(hex));
}
}  // namespace

MissionViewController::MissionViewController(QObject* parent) : RootViewController(parent) {}

void MissionViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(QStringLiteral("我的任务"));
    userId_ = storedText(StoredKey::kUserID);
    // Page indices and lists start empty for all four types; setUI sends the first request as it
    // builds the first tab.
    currentPage_ = 0;
    currentType_ = 1;
    pageArray_ = {0, 0, 0, 0};
    for (QList<OrderModel>& list : bussinessArray_) list.clear();
    setUI();
    creatMessageButton();
    setTableRefresh();
    setRefreshNotifi();
}

void MissionViewController::setUI() {
    QWidget* root = view();
    const int w = Screen::width();
    const QStringList titles{QStringLiteral("待处理"), QStringLiteral("审核中"),
                             QStringLiteral("已完成"), QStringLiteral("已失败")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles[i], root);
        button->setObjectName(QStringLiteral("tab%1").arg(i + 1));
        ViewTag::setTag(button, kFirstTabTag + i);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        button->setFont(Fonts::systemFont(look::kRowFontSize));
        // Quarters of the width rounded at their edges, so that the row reaches the right edge.
        const int left = w * i / 4;
        button->setGeometry(left, look::kNavigationBarHeight, w * (i + 1) / 4 - left, kTabHeight);
        fillBackground(button, Qt::white);
        setTitleColor(button, kTabColor);
        connect(button, &QPushButton::clicked, this, [this, button] { buttonClick(button); });
        button->show();
        tabButtons_.append(button);
        if (i == 0) {
            selectButton_ = button;
            setTitleColor(button, look::kDeepOrange);
            // The selected tab ignores clicks, so it can't be chosen again; readyToClickButton
            // moves this flag to the new tab.
            button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            // Loads type 1 with the overlay while setUI is still building.
            callGetMyCaseType(1, true);
        }
    }
    selectView_ = new QWidget(root);
    selectView_->setObjectName("selectView");
    fillBackground(selectView_, colorHex::colorWithHexString(look::kDeepOrange));
    placeSelectView();
    selectView_->show();

    tableView_ = new TableView(TableView::StylePlain, root);
    tableView_->setObjectName("tableView");
    tableView_->setBackgroundColor(colorHex::colorWithHexString(kGround));
    tableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    tableView_->registerClass<MissionCell>(kMissionCell);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Called here because the table's frame depends on selectView_, which now exists.
    viewDidLayoutSubviews();
    tableView_->show();
}

void MissionViewController::placeSelectView() {
    const QRect tab = selectButton_->geometry();
    // The underline is 80% of the tab's width, centred under it and 2 high; a 94-wide tab gets a
    // 75-wide line.
    const int width = int(tab.width() * 0.8);
    selectView_->setGeometry(tab.center().x() + 1 - width / 2, tab.bottom() + 1, width, 2);
}

void MissionViewController::viewDidLayoutSubviews() {
    RootViewController::viewDidLayoutSubviews();
    // Returns until setUI has created the table.
    if (!tableView_) return;
    // The view ends at the tab bar's top edge, and so does the list.
    const int top = selectView_->geometry().bottom() + 1;
    tableView_->setGeometry(0, top, view()->width(), std::max(0, view()->height() - top));
}

void MissionViewController::creatMessageButton() {
    QWidget* root = view();
    messageButton_ = new QPushButton(root);
    messageButton_->setObjectName("messageButton");
    messageButton_->setFocusPolicy(Qt::NoFocus);
    messageButton_->setGeometry(Screen::width() - 40, 32, 22, 22);
    messageButton_->setIcon(QIcon(AppImages::imageNamed("xiaoxi")));
    messageButton_->setIconSize(QSize(22, 22));
    messageButton_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    messageButton_->show();
    messageTapArea_ = new QPushButton(root);
    messageTapArea_->setObjectName("messageTapArea");
    messageTapArea_->setFocusPolicy(Qt::NoFocus);
    messageTapArea_->setIcon(QIcon(AppImages::imageNamed("clearImage")));
    messageTapArea_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // A 60x60 invisible button roughly centred on the 22x22 icon enlarges its tap area; it's
    // raised above the icon to receive the click.
    messageTapArea_->setGeometry(
        QRect(0, 0, 60, 60).translated(messageButton_->geometry().center() - QPoint(29, 29)));
    connect(messageTapArea_, &QPushButton::clicked, this, &MissionViewController::messageBtnClick);
    messageTapArea_->show();
    messageTapArea_->raise();
    // The unread count arrives by notification and becomes the badge on the icon.
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kMessageUnreadState,
        [this](const Notification& n) { messageStateResult(n.object); });
}

void MissionViewController::setTableRefresh() {
    auto* header = new RefreshHeader(boundTo(this, [this] {
        // Pull-down restarts the current tab at page 0 without the overlay.
        pageArray_[currentType_ - 1] = 0;
        callGetMyCaseType(currentType_, false);
    }));
    header->setBackgroundColor(colorHex::colorWithHexString(kGround));
    tableView_->setRefreshHeader(header);

    // Kept as a member because applyAnswer ends its states and marks the last page.
    footer_ = new RefreshFooter(boundTo(this, [this] { loadMoreData(); }));
    footer_->setObjectName("footer");
    footer_->setBackgroundColor(colorHex::colorWithHexString(kGround));
    footer_->setTitle(QStringLiteral("上拉加载更多"), RefreshControl::Idle);
    footer_->setTitle(QStringLiteral("松开开始加载"), RefreshControl::Pulling);
    footer_->setTitle(QStringLiteral("正在加载..."), RefreshControl::Refreshing);
    footer_->stateLabel()->setFont(Fonts::systemFont(look::kBodyFontSize));
    tableView_->setRefreshFooter(footer_);
}

void MissionViewController::setRefreshNotifi() {
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kMissionRefreshNoti,
        [this](const Notification& n) { refreshList(n); });
}

void MissionViewController::viewWillAppear(bool animated) {
    RootViewController::viewWillAppear(animated);
    // Each appearance requests the unread state again and reapplies draft marks, so a draft saved
    // since the list was built shows its mark.
    MessagStateRequestTool::sharedInstance()->requestMsgState();
    applyDraftMarks();
    if (tableView_) tableView_->reloadData();
}

// Loading

void MissionViewController::refreshList(const Notification& notification) {
    // The notification's object, read as a bool, decides whether the overlay shows.
    pageArray_[currentType_ - 1] = 0;
    callGetMyCaseType(currentType_, notification.object.toBool());
}

void MissionViewController::loadMoreData() {
    // Continues from the current type's entry in pageArray_, which applyAnswer advances.
    callGetMyCaseType(currentType_, false);
}

void MissionViewController::callGetMyCaseType(qint64 type, bool isShowHud) {
    // Types outside 1 to 4 are ignored.
    if (type < 1 || type > qint64(bussinessArray_.size())) return;
    // currentPage_ holds this request's page until the answer arrives, where applyAnswer reads it.
    currentPage_ = pageArray_[type - 1];
    const QJsonObject parameters{{"userId", storedInteger(StoredKey::kUserID)},
                                 {"type", type},
                                 {"index", currentPage_},
                                 {"count", kPageSize},
                                 {"cityCode", storedInteger(StoredKey::kCityID)}};
    // Each request takes a new serial; an answer or failure whose serial is no longer the latest
    // is dropped, so a slow answer for a tab left behind can't overwrite the new one.
    const quint64 serial = ++requestSerial_;
    api_.post("Case/getMyCase", parameters)
        .overlay(isShowHud)
        .answered([this, serial, type](const QJsonObject& answer) {
            if (serial == requestSerial_) applyAnswer(answer, type);
        })
        .fail([this, serial] {
            if (serial != requestSerial_) return;
            tableView_->reloadData();
            endRefreshing();
            footer_->endRefreshing();
        });
}

void MissionViewController::endRefreshing() {
    if (RefreshHeader* header = tableView_->refreshHeader()) header->endRefreshing();
}

void MissionViewController::applyAnswer(const QJsonObject& answer, qint64 type) {
    endRefreshing();
    QList<OrderModel>& list = bussinessArray_[type - 1];
    // A refusal keeps the list as it was, shows the server's message and stops both spinners.
    if (!Envelope::succeeded(answer)) {
        HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
        footer_->endRefreshing();
        tableView_->reloadData();
        return;
    }
    const QJsonValue retObj = Envelope::payload(answer);
    const QList<OrderModel> cases = OrderModel::casesOfMyCaseAnswer(retObj);
    // Page 0 replaces the list; later pages append.
    if (currentPage_ == 0) list.clear();
    // currentPage_ becomes the next page; the early returns below undo this, and only a page that
    // brought cases stores it in pageArray_.
    ++currentPage_;
    const QJsonValue caseList = retObj.toObject().value("caseList");
    if (!caseList.isArray()) {
        // Nothing to page through: the emptied first page shows as empty.
        --currentPage_;
        footer_->endRefreshing();
        tableView_->reloadData();
        return;
    }
    // Fewer entries than kPageSize mark the last page, e.g. 7 entries with a page size of 10 end
    // paging and disable pull-up.
    if (caseList.toArray().size() < kPageSize) {
        footer_->endRefreshingWithNoMoreData();
    } else {
        footer_->endRefreshing();
        footer_->resetNoMoreData();
    }
    // Entries that yield no cases change nothing more, though a page 0 request has already emptied
    // the list.
    if (cases.isEmpty()) {
        --currentPage_;
        tableView_->reloadData();
        return;
    }
    list.append(cases);
    pageArray_[type - 1] = currentPage_;
    applyDraftMarks();
    tableView_->reloadData();
}

void MissionViewController::applyDraftMarks() {
    // Drafts are read for the user id taken at load; a shown case whose instance id matches a
    // draft's order id gets the mark. Marks are only set here, never cleared.
    saveMutableArray_ = FormDataManager::fetchFormDataWithUserID(userId_);
    QList<OrderModel>& shown = bussinessArray_[currentType_ - 1];
    for (OrderModel& order : shown)
        for (const FormDataModel& draft : saveMutableArray_)
            if (order.instanceId == draft.orderID) order.isSave = true;
}

// Tabs

void MissionViewController::buttonClick(QPushButton* button) {
    // Tapping the current tab does nothing.
    if (button == selectButton_) return;
    // Lets the deferred action skip a tab button destroyed during the role check.
    const QPointer<QPushButton> tapped(button);
    checkUserType(boundTo(this, [this, tapped] {
        if (tapped) readyToClickButton(tapped);
    }));
}

void MissionViewController::readyToClickButton(QPushButton* button) {
    // Checked again because the selection may have changed while the role was checked.
    if (button == selectButton_) return;
    // Switching to a new tab also moves the view to the top of the list.
    ++requestSerial_;  // the answers of the list left behind are not applied
    tableView_->setContentOffset(QPointF(0, 0));
    QPushButton* previous = selectButton_;
    selectButton_ = button;
    placeSelectView();
    previous->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setTitleColor(previous, kTabColor);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setTitleColor(button, look::kDeepOrange);
    // e.g. tag 1003 gives type 3.
    currentType_ = ViewTag::tag(button) - kFirstTabTag + 1;
    // The new tab starts empty at page 0 and shows the placeholder until its first page arrives.
    pageArray_[currentType_ - 1] = 0;
    bussinessArray_[currentType_ - 1].clear();
    tableView_->reloadData();
    callGetMyCaseType(currentType_, true);
}

// Role gate and navigation

void MissionViewController::checkUserType(const std::function<void()>& action) {
    const QString type = storedText(StoredKey::kType);
    // A known role runs the action at once, except compA, which calls showCompA instead.
    if (!hasNoRole(type)) {
        if (type == QLatin1String("compA"))
            showCompA();
        else
            action();
        return;
    }
    // Without a role, the identity check runs first and the stored type is read again; still no
    // role shows the identity alert.
    CheckIdentityTool::shareIdentityTool()->checkIdentityToolBlock(boundTo(this, [this, action] {
        const QString checked = storedText(StoredKey::kType);
        if (hasNoRole(checked))
            showIDAlert();
        else if (checked == QLatin1String("compA"))
            showCompA();
        else
            action();
    }));
}

void MissionViewController::messageBtnClick() {
    // Whether the role was known before the check decides whether the tap is logged.
    const bool roleKnown = !hasNoRole(storedText(StoredKey::kType));
    checkUserType(boundTo(this, [this, roleKnown] {
        // The message list is created by class name; if none comes back, nothing is pushed.
        if (ViewController* messages = ClassRegistry::create("MessageListViewController"))
            pushHidingTabBar(messages);
        if (roleKnown) AnalyticsKit::event("click_otherMsg");
    }));
}

void MissionViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Taps on the placeholder row are ignored.
    if (midArray().isEmpty()) return;
    // Kept in a member because the action may run only after the role check.
    selectIndex_ = indexPath.row;
    checkUserType(boundTo(this, [this] { turnToDetailController(); }));
}

void MissionViewController::turnToDetailController() {
    // The list may have been reloaded while the role was checked.
    if (selectIndex_ < 0 || selectIndex_ >= midArray().size()) return;
    const OrderModel order = midArray().at(selectIndex_);
    // NId "2" opens a detail screen from the registry that must implement TaskDetailScreen; any
    // other object is deleted and nothing opens.
    if (order.NId == QLatin1String("2")) {
        ViewController* detail = ClassRegistry::create("OrderDetailViewController");
        auto* taskDetail = dynamic_cast<TaskDetailScreen*>(detail);
        if (!taskDetail) {
            delete detail;
            return;
        }
        Case grabbed;
        order.fillOrderHeaderModel(grabbed);
        taskDetail->setCase(grabbed);
        const QString instanceId = order.instanceId;
        taskDetail->setGiveUpCallBack(
            boundTo(this, [this, instanceId] { removeCase(instanceId); }));
        pushHidingTabBar(detail);
        return;
    }
    // Every other NId opens MissionDetailViewController with a copy of the order.
    auto* detail = new MissionDetailViewController();
    detail->setOrderModel(order);
    pushHidingTabBar(detail);
}

// A case given up leaves the "待处理" list, found by its instance id.
void MissionViewController::removeCase(const QString& instanceId) {
    QList<OrderModel>& pending = bussinessArray_[0];
    // Only the first case with a matching instance id is removed.
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (pending.at(i).instanceId == instanceId) {
            pending.removeAt(i);
            break;
        }
    }
    tableView_->reloadData();
}

void MissionViewController::pushHidingTabBar(ViewController* controller) {
    controller->setHidesBottomBarWhenPushed(true);
    pushOrDelete(controller);
}

void MissionViewController::messageStateResult(const QVariant& count) {
    buttonSuperscript::showSuperscript(messageButton_, MessagStateRequestTool::unreadCount(count));
}

// Table

int MissionViewController::numberOfRowsInSection(TableView*, int) {
    // An empty list still has one row, the placeholder.
    return midArray().isEmpty() ? 1 : int(midArray().size());
}

qreal MissionViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // The placeholder row fills the screen below the navigation bar and tabs and above the tab
    // bar.
    return midArray().isEmpty()
               ? Screen::height() - look::kNavigationBarHeight - kTabHeight - look::kTabBarHeight
               : kRowHeight;
}

TableCell* MissionViewController::cellForRowAtIndexPath(TableView* tableView,
                                                        const IndexPath& indexPath) {
    if (midArray().isEmpty()) return emptyCell(tableView);
    // The cast relies on kMissionCell being registered to MissionCell in setUI.
    auto* cell =
        static_cast<MissionCell*>(tableView->dequeueReusableCellWithIdentifier(kMissionCell));
    cell->orderView()->setModel(midArray().at(indexPath.row));
    return cell;
}

TableCell* MissionViewController::emptyCell(TableView* tableView) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kEmptyMissionCell);
    if (!cell) cell = new TableCell(TableCell::StyleDefault, kEmptyMissionCell);
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // A reused placeholder cell loses its old children before new ones are added, so they don't
    // pile up.
    qDeleteAll(cell->contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    cell->setBackgroundColor(Qt::white);
    const int w = Screen::width();
    QWidget* content = cell->contentView();
    auto* strip = new QWidget(content);
    strip->setGeometry(0, 0, w, 8);
    fillBackground(strip, colorHex::colorWithHexString(kGround));
    auto* image = new Label(content);
    image->setObjectName("emptyImage");
    image->setScaledContents(true);
    image->setPixmap(AppImages::imageNamed("kong_task"));
    // A 90x90 image centred 106 from the top, with the text 10 below it.
    image->setGeometry(w / 2 - 45, 106, 90, 90);
    QLabel* label = viewStyle::label(content, look::kRowFontSize, look::kGreyText);
    label->setObjectName("emptyLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setText(QStringLiteral("您暂时还没有相关任务~"));
    label->setGeometry(0, 216, w, 18);
    for (QWidget* view : {strip, static_cast<QWidget*>(image), static_cast<QWidget*>(label)})
        view->show();
    return cell;
}
