/*
 * Builds and runs the market's home screen. loadView makes the list, its header with the category
 * grid, the pull-down header, the bar and the message icon. viewDidLoad then fills the grid from
 * the cached categories, adds the carousel and the location pop-up, and starts the banner,
 * category and city loads; each appearance reloads the tasks. Every request kind keeps a counter
 * that stamps each call, so only the newest answer is applied, and applying it stores the data and
 * reloads the list, grid or carousel. Banner taps open a web page directly, while grid, row and
 * message taps pass the role gate before a screen is pushed.
 */
#include "market/HomeViewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <memory>

#include "kits/AnalyticsKit.h"
#include "market/CategpriesViewController.h"
#include "market/CityRequestTool.h"
#include "market/HomeOrderCell.h"
#include "market/HomeTitleView.h"
#include "market/JobCollectionView.h"
#include "market/JobCycleView.h"
#include "market/LoctionPopView.h"
#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/FileWriteQueue.h"
#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/Home.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/TextColor.h"
#include "platform/ViewAlpha.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ButtonSuperscript.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/MessagStateRequestTool.h"
#include "services/ProgressHUD.h"
#include "services/Role.h"
#include "services/VTNetworkingTool.h"
#include "shell/CheckIdentityTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/URLViewController.h"
#include "shell/WebView.h"
#include "taskdetail/OrderDetailViewController.h"

namespace {
// Number of banner slots: a banner's ImageIndex must be 1 to this value to be shown, and the
// carousel gets one URL per slot.
constexpr int kBannerSlots = 4;
// Height of the task list's section header; viewForHeaderInSection sizes the header widget it
// builds to this same value.
constexpr int kTaskListHeaderHeight = 40;
// Identifier under which loadView registers HomeOrderCell, so a cell dequeued with it can be cast
// to that class.
const char kOrderCell[] = "HomeOrderCell";
// Never registered with the list, so emptyCell makes the cell itself when the dequeue gives none.
const char kEmptyTaskCell[] = "emptyCell";
// Shown in the single empty row when the order answer is refused or brings no tasks.
const QString kNoTasks = QStringLiteral("很抱歉，当前没有任务~");

// The carousel's height: 146 points on a 375-point screen.
int bannerHeight() {
    // Integer division truncates: a 414-point screen gives 414 * 146 / 375 = 161.
    return Screen::width() * 146 / 375;
}
// The category grid's height, scaled like the carousel: 162 on a 375-point screen, 178 on a
// 414-point one.
int gridHeight() {
    return Screen::width() * 162 / 375;
}

// True only when the stored network status text is exactly "NO"; viewWillAppear and pullDown then
// skip the network.
bool networkDown() {
    return storedText(StoredKey::kNetStatus) == QLatin1String("NO");
}

// A centred body-font label shared by the section header and the empty row; the caller sets its
// colours.
QLabel* plainLabel(QWidget* parent, const QRect& frame, const QString& text) {
    auto* label = new Label(parent);
    label->setGeometry(frame);
    label->setFont(Fonts::systemFont(look::kBodyFontSize));
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}
}  // namespace

// The screen's views that show nothing asked for: the list with the category grid in its
// header, the pull-down header, the custom bar and the message icon. They may be made ahead
// (prepareView), while the app waits for something else.
void HomeViewController::loadView() {
    RootViewController::loadView();
    QWidget* root = view();
    creatSkuView();
    // The grid is made first because the header, sized for carousel plus grid, takes it as a
    // child; the carousel is added to the top bannerHeight points later, in creatHomeUI.
    const int w = Screen::width();
    tableHeaderView_ = new QWidget();
    tableHeaderView_->setGeometry(0, 0, w, bannerHeight() + gridHeight());
    skuView_->setParent(tableHeaderView_);
    skuView_->show();

    mainTableView_ = new TableView(TableView::StylePlain, root);
    mainTableView_->setObjectName("mainTableView");
    mainTableView_->setBackgroundColor(Qt::white);
    // The controller answers the list's data and delegate calls, scrollViewDidScroll among them.
    mainTableView_->setDelegate(this);
    mainTableView_->setDataSource(this);
    mainTableView_->registerClass<HomeOrderCell>(kOrderCell);
    mainTableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    mainTableView_->setTableFooterView(new QWidget());
    mainTableView_->setTableHeaderView(tableHeaderView_);
    // The tab bar's screens end at the bar, so the list runs down to it.
    mainTableView_->setGeometry(root->rect());
    mainTableView_->show();
    setTableRefresh();

    creatCustomNaviBar();
    // The bar starts fully transparent; scrollViewDidScroll fades it in as the carousel scrolls
    // away.
    ViewAlpha::setAlpha(customNavBar(), 0);
    // Made after the list so the icon and its tap area lie above it; creatHomeUI later stacks the
    // pop-up under the icon, so this must run before it.
    creatMessageButton();
}

void HomeViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    // A missing or malformed cache leaves the grid empty until the category answer arrives.
    skuArray_ = getLocalSkuArray().value_or(QList<HomePageModel>());
    // Emptied before creatHomeUI, whose creatBannerView fills the banners with four empty slots.
    bannerImgArray_.clear();
    orderArray_.clear();
    isShowIdentity();
    creatHomeUI();
    requestBanner();
    requestSkuList();
    getLocaCitiesList();
}

// What the views made in loadView show, and those that start to move or to listen at once:
// the carousel turns its pictures by a timer, and the pop-up is shared by the whole app.
void HomeViewController::creatHomeUI() {
    QWidget* root = view();
    root->setStyleSheet("");
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    if (navigationController()) navigationController()->setNavigationBarHidden(true);
    creatBannerView();
    skuView_->updateJobCollectionViewWithArray(skuArray_);

    popView_ = LoctionPopView::sharePopView();
    popView_->setParent(root);
    popView_->setGeometry(0, 70, Screen::width(), 0);
    popView_->setAddress(storedText(StoredKey::kAddress));
    popView_->hide();
    // Stacked directly under the icon, and so under its tap area too, so both stay above the
    // opened pop-up.
    popView_->stackUnder(messageButton_);
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kLocationResult, [this](const Notification&) { locationResult(); });
    // The object carried by the notification is passed on and turned into the badge's unread
    // count.
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kMessageUnreadState,
        [this](const Notification& n) { messageStateResult(n.object); });
}

void HomeViewController::creatBannerView() {
    // Runs once; later banner answers replace the carousel through placeBannerView instead.
    if (bannerView_) return;
    // Four empty slots give the carousel something to show before any answer; a tap on an empty
    // slot finds no HttpUri and does nothing.
    bannerImgArray_ = QList<QJsonValue>(kBannerSlots, QJsonValue(QString("")));
    placeBannerView(QStringList(kBannerSlots, QString("")));
}

void HomeViewController::placeBannerView(const QStringList& urls) {
    // The carousel is rebuilt rather than updated; on the first call the QPointer is still null
    // and the delete does nothing.
    delete bannerView_.data();
    auto* carousel =
        new JobCycleView(QRect(0, 0, Screen::width(), bannerHeight()), urls, tableHeaderView_);
    carousel->setObjectName("bannerView");
    // The carousel reports a slot index, which didClickBannarAtIndex checks against
    // bannerImgArray_ before use.
    carousel->setBannerClick(boundTo(this, [this](qint64 index) { didClickBannarAtIndex(index); }));
    bannerView_ = carousel;
    if (tableHeaderView_) carousel->show();
}

void HomeViewController::creatSkuView() {
    // Repeated calls keep the first grid; it starts with no parent and loadView hands it to the
    // list's header.
    if (skuView_) return;
    // Placed right under the carousel: on a 375-point screen it spans y 146 to 308.
    skuView_ = new JobCollectionView(QRect(0, bannerHeight(), Screen::width(), gridHeight()));
    skuView_->setObjectName("skuView");
    skuView_->setDelegate(this);
}

void HomeViewController::setTableRefresh() {
    // A pull on the list calls pullDown, which reloads banners, tasks and categories together.
    auto* header = new RefreshHeader(boundTo(this, [this] { pullDown(); }));
    header->setBackgroundColor(Qt::white);
    mainTableView_->setRefreshHeader(header);
}

void HomeViewController::creatMessageButton() {
    const int w = Screen::width();
    messageButton_ = new QPushButton(view());
    messageButton_->setObjectName("messageButton");
    messageButton_->setFocusPolicy(Qt::NoFocus);
    // On a 375-point screen the icon spans x 335 to 356, with QRect's centre at (345, 42).
    messageButton_->setGeometry(w - 40, 32, 22, 22);
    messageButton_->setIcon(QIcon(AppImages::imageNamed("xiaoxi")));
    messageButton_->setIconSize(QSize(22, 22));
    messageButton_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    messageButton_->show();
    // A transparent 60-point square over the small icon takes the taps; created after the icon, it
    // is stacked above it.
    messageTapArea_ = new QPushButton(view());
    messageTapArea_->setObjectName("messageTapArea");
    messageTapArea_->setFocusPolicy(Qt::NoFocus);
    messageTapArea_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // Centre minus 29 puts the square's top-left at (316, 13) in the 375-point example, so it
    // covers x 316 to 375 and y 13 to 72, reaching the screen's right edge.
    messageTapArea_->setGeometry(
        QRect(0, 0, 60, 60).translated(messageButton_->geometry().center() - QPoint(29, 29)));
    connect(messageTapArea_, &QPushButton::clicked, this, &HomeViewController::messageBtnClick);
    messageTapArea_->show();
}

void HomeViewController::viewDidLayoutSubviews() {
    RootViewController::viewDidLayoutSubviews();
    // Keeps the list filling the root after every relayout.
    if (mainTableView_) mainTableView_->setGeometry(view()->rect());
}

void HomeViewController::viewWillAppear(bool animated) {
    RootViewController::viewWillAppear(animated);
    // Made on the first appearance and then kept; since titleView_ is a QPointer, it is made again
    // if the widget was deleted.
    if (!titleView_) creatTitleView();
    // While the network is up, tasks are fetched on every appearance, and the empty row reads as
    // loading until the answer replaces the message.
    if (networkDown()) {
        emptyMsg_ = QStringLiteral("很抱歉，当前没有Tavik~");
    } else {
        emptyMsg_ = QStringLiteral("列表努力加载中...");
        requestVantiroOrder();
    }
    MessagStateRequestTool::sharedInstance()->requestMsgState();
}

void HomeViewController::viewWillDisappear(bool animated) {
    RootViewController::viewWillDisappear(animated);
    // Closes the pop-up whenever another screen covers this one, so it is shut on return.
    if (popView_) popView_->hide();
}

void HomeViewController::creatTitleView() {
    auto* title = new HomeTitleView(view());
    title->setObjectName("titleView");
    // Zero size at the horizontal centre, halfway between y 20 and the navigation bar's height;
    // the title then grows its frame around this centre to fit its text.
    title->setGeometry(Screen::width() / 2, 20 + (look::kNavigationBarHeight - 20) / 2, 0, 0);
    title->setBackgroundAlpha(0.5);
    const QString shortAddress = storedText(StoredKey::kShortAddress);
    // Falls back to the full address when no short address is stored.
    title->setTitle(shortAddress.isEmpty() ? storedText(StoredKey::kAddress) : shortAddress);
    title->show();
    title->raise();
    Gestures::onTap(title, boundTo(this, [this] { titleViewClick(); }));
    titleView_ = title;
}

void HomeViewController::titleViewClick() {
    if (!popView_) return;
    // Toggles the pop-up; when it opens it is raised above the title and the list.
    popView_->setVisible(popView_->isHidden());
    if (popView_->isVisible()) popView_->raise();
}

// Loading

void HomeViewController::requestVantiroOrder() {
    // Prefix increment makes this call the newest, so an answer or failure of any earlier order
    // request is dropped.
    const quint64 ticket = ++orderRequest_;
    // Only the first page of 20 tasks for the stored user and city is asked for; no other page
    // index is sent.
    const QJsonObject body{{"UserId", storedInteger(StoredKey::kUserID)},
                           {"Pageindex", 0},
                           {"Pagesize", 20},
                           {"Citycode", storedInteger(StoredKey::kCityID)}};
    api_.post("MobileBusi/recommendList", body)
        .answered([this, ticket](const QJsonObject& answer) {
            if (ticket == orderRequest_) applyOrders(answer);
        })
        .fail([this, ticket] {
            // A stale failure is ignored as well, so it neither stops the current refresh nor
            // shows an error.
            if (ticket != orderRequest_) return;
            endRefresh();
            HUDTool::showErrorOnTheWindow(QStringLiteral("连接服务器错误！请检查网络后重试！"),
                                          1.0);
        });
}

void HomeViewController::applyOrders(const QJsonObject& answer) {
    // The pull-down spinner stops for every applied answer, refused or not.
    endRefresh();
    if (Envelope::succeeded(answer)) {
        // On success the rows are replaced, even by an empty list, in which case the empty row
        // shows kNoTasks.
        orderArray_.clear();
        orderArray_.appendRows(Envelope::payload(answer).toArray());
        if (orderArray_.isEmpty()) emptyMsg_ = kNoTasks;
    } else {
        // A refused answer keeps the previous rows; the message only appears if there are none.
        emptyMsg_ = kNoTasks;
    }
    mainTableView_->reloadData();
}

void HomeViewController::requestBanner() {
    const quint64 ticket = ++bannerRequest_;
    // No body and no fail handler: a failed call leaves the current carousel as it is.
    api_.postWithHost(VTNetworkingTool::apiHost(), "Frame/getBanner", std::nullopt)
        .answered([this, ticket](const QJsonObject& answer) {
            if (ticket == bannerRequest_) applyBanners(answer);
        });
}

void HomeViewController::applyBanners(const QJsonObject& answer) {
    const QJsonValue list = Envelope::payload(answer);
    // A refused answer or a payload that is not an array leaves the slots and the carousel
    // untouched.
    if (!Envelope::succeeded(answer) || !list.isArray()) return;
    for (const auto& item : list.toArray()) {
        if (!item.isObject()) continue;
        const qint64 n = JsonValue::integerValue(item.toObject().value("ImageIndex"));
        // ImageIndex counts from 1: a banner with ImageIndex 3 fills slot 2; any other value is
        // dropped, and slots the answer doesn't name keep their earlier banner.
        if (n >= 1 && n <= kBannerSlots) bannerImgArray_[n - 1] = item;
    }
    QStringList urls;
    for (const QJsonValue& slot : bannerImgArray_) {
        const QJsonValue uri = slot.toObject().value("ImageUri");
        // A string or numeric ImageUri becomes the URL text; anything else gives that slot an
        // empty URL.
        urls.append(uri.isString() || uri.isDouble() ? JsonValue::describe(uri) : QString(""));
    }
    placeBannerView(urls);
}

void HomeViewController::requestSkuList() {
    const quint64 ticket = ++skuRequest_;
    api_.post("Frame/GetSkuList", {{"fatherid", 0}})
        .answered([this, ticket](const QJsonObject& answer) {
            if (ticket == skuRequest_) applySkuList(answer);
        });
}

void HomeViewController::applySkuList(const QJsonObject& answer) {
    // A refused answer shows the server's message and keeps the categories already shown.
    if (!Envelope::succeeded(answer)) {
        HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
        return;
    }
    QList<HomePageModel> categories;
    // Entries that are not objects are skipped instead of failing the whole list.
    for (const auto& item : Envelope::payload(answer).toArray())
        if (item.isObject())
            categories.append(HomePageModel::homePageModelWithDictionary(item.toObject()));
    // An empty result keeps both the grid and the cache, so a blank answer never erases stored
    // categories.
    if (categories.isEmpty()) return;
    skuArray_ = categories;
    skuView_->updateJobCollectionViewWithArray(skuArray_);
    // The cache written here is what viewDidLoad reads back on the next start.
    archiverSkuArray(skuArray_);
}

void HomeViewController::getLocaCitiesList() {
    CityRequestTool* tool = CityRequestTool::sharedInstance();
    // The tool calls only owners that are still alive.
    tool->setCityRequestCallBack(this, [this](const QList<WorkCityModel>& cities) {
        cityArray_ = cities;
        mainTableView_->reloadData();
    });
    // The tool's current cities are taken at once; the callback covers later updates.
    cityArray_ = tool->allCities();
}

void HomeViewController::endRefresh() {
    // Does nothing when the list has no refresh header.
    if (RefreshHeader* header = mainTableView_->refreshHeader()) header->endRefreshing();
}

void HomeViewController::pullDown() {
    // With the stored status down, the pull ends at once with a notice and sends no request.
    if (networkDown()) {
        HUDTool::showErrorOnTheWindow(QStringLiteral("网络连接已断开"), 1.0);
        endRefresh();
        return;
    }
    requestBanner();
    requestVantiroOrder();
    requestSkuList();
}

// Archive

QString HomeViewController::skuFilePath() {
    return Home::caches() + "/Sku.plist";
}

std::optional<QList<HomePageModel>> HomeViewController::getLocalSkuArray() {
    // A missing file gives no categories; reads go through the same queue as archiverSkuArray's
    // writes.
    const std::optional<QByteArray> bytes = FileWriteQueue::shared().read(skuFilePath());
    if (!bytes) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isArray()) return std::nullopt;
    QList<HomePageModel> categories;
    for (const auto& entry : document.array()) {
        const std::optional<HomePageModel> category =
            entry.isObject() ? HomePageModel::initWithCoder(entry.toObject()) : std::nullopt;
        // All or nothing: a single malformed entry discards the whole cache.
        if (!category) return std::nullopt;
        categories.append(*category);
    }
    return categories;
}

void HomeViewController::archiverSkuArray(const QList<HomePageModel>& categories) {
    QJsonArray archive;
    for (const HomePageModel& category : categories) archive.append(category.encodeWithCoder());
    // Compact JSON, one encoded object per category, in the grid's order.
    FileWriteQueue::shared().write(skuFilePath(),
                                   QJsonDocument(archive).toJson(QJsonDocument::Compact));
}

// Taps, gate and navigation

void HomeViewController::didClickBannarAtIndex(qint64 index) {
    // Rejects indexes outside the banner slots.
    if (index < 0 || index >= bannerImgArray_.size()) return;
    const QJsonValue link = bannerImgArray_.at(index).toObject().value("HttpUri");
    // Empty slots carry no HttpUri string, so tapping them opens nothing.
    if (!link.isString() || link.toString().isEmpty()) return;
    auto* page = new URLViewController();
    // Surrounding spaces are trimmed and the link is parsed in tolerant mode before the web page
    // is pushed.
    page->setTargetURL(QUrl(link.toString().trimmed(), QUrl::TolerantMode));
    push(page);
}

void HomeViewController::jobCollectionViewDidSelectIndex(qint64 index) {
    // Stored now because the gate may open the list only later, after the identity check calls
    // back.
    selectSkuIndex_ = index;
    checkUserTypeWhenPushTo(CategoryList);
}

void HomeViewController::messageBtnClick() {
    checkUserTypeWhenPushTo(MessageList);
}

void HomeViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // With no tasks the only row is the empty-message row, which opens nothing.
    if (orderArray_.isEmpty()) return;
    selectOrederIndexPath_ = indexPath;
    checkUserTypeWhenPushTo(TaskDetail);
}

void HomeViewController::checkUserTypeWhenPushTo(int target) {
    // Logged for every gated tap, whatever the target.
    AnalyticsKit::event("click_otherMsg");
    const Role role = Role::stored();
    // With no stored role the identity check runs first; its callback reads the role again to
    // choose between showIDAlert, showCompA and the target.
    if (role.isNone()) {
        CheckIdentityTool::shareIdentityTool()->checkIdentityToolBlock(
            boundTo(this, [this, target] {
                const Role checked = Role::stored();
                if (checked.isNone())
                    showIDAlert();
                else if (checked.isEmployer())
                    showCompA();
                else
                    turnToViewController(target);
            }));
    } else if (role.isEmployer()) {
        // An employer role never reaches the target; showCompA is shown instead.
        showCompA();
    } else {
        turnToViewController(target);
    }
}

void HomeViewController::turnToViewController(int target) {
    switch (target) {
        case TaskDetail: {
            // The list may have been reloaded while the role was checked.
            if (selectOrederIndexPath_.row < 0 || selectOrederIndexPath_.row >= orderArray_.size())
                return;
            const HomeOrderModel& task = orderArray_.at(selectOrederIndexPath_.row);
            auto* detail = new OrderDetailViewController();
            auto model = std::make_shared<OrderHeaderModel>();
            detail->setOrderModel(model);
            task.fillOrderHeaderModel(*model);
            push(detail);
            break;
        }
        case CategoryList: {
            auto* list = new CategpriesViewController();
            // With no categories loaded, the list opens without any sku set.
            if (!skuArray_.isEmpty()) {
                // The grid may have been reloaded while the role was checked.
                if (selectSkuIndex_ < 0 || selectSkuIndex_ >= skuArray_.size()) {
                    // The list was never pushed, so it is deleted here.
                    delete list;
                    return;
                }
                const HomePageModel& category = skuArray_.at(selectSkuIndex_);
                AnalyticsKit::event("click_sku", category.name);
                list->setSku(category.pageID);
                list->setSkuName(category.name);
            }
            push(list);
            break;
        }
        case MessageList:
            // Made by class name; if the registry gives nothing, no screen opens but the tap is
            // still logged.
            if (ViewController* messages = ClassRegistry::create("MessageListViewController"))
                push(messages);
            AnalyticsKit::event("click_otherMsg");
            break;
        default:
            break;
    }
}

void HomeViewController::push(ViewController* controller) {
    // The flag is on only around pushOrDelete, so the pushed screen hides the bottom bar and this
    // controller's flag is off again afterwards.
    setHidesBottomBarWhenPushed(true);
    pushOrDelete(controller);
    setHidesBottomBarWhenPushed(false);
}

// Notifications

void HomeViewController::locationResult() {
    // The pop-up gets the full address and the title the short one; then the pop-up's refresh
    // animation is stopped.
    if (popView_) popView_->setAddress(storedText(StoredKey::kAddress));
    if (titleView_) titleView_->setTitle(storedText(StoredKey::kShortAddress));
    if (popView_) popView_->stopAnimationForRefreshing();
}

void HomeViewController::messageStateResult(const QVariant& count) {
    // The notification's object is turned into an unread count and drawn as a badge on the icon.
    buttonSuperscript::showSuperscript(messageButton_, MessagStateRequestTool::unreadCount(count));
}

// Table

int HomeViewController::numberOfRowsInSection(TableView*, int) {
    // With no tasks one row is still reported, for the empty-message cell.
    return orderArray_.isEmpty() ? 1 : int(orderArray_.size());
}

qreal HomeViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return HomeOrderCell::kRowHeight;
}

qreal HomeViewController::heightForHeaderInSection(TableView*, int) {
    return kTaskListHeaderHeight;
}

QWidget* HomeViewController::viewForHeaderInSection(TableView*, int) {
    const int w = Screen::width();
    // Coloured through their palettes: the list makes its header again at every reload, and a
    // style sheet would be parsed and matched against it each time.
    auto* header = new QWidget();
    header->setObjectName("sectionHeader");
    fillBackground(header, colorHex::colorWithHexString(look::kPageBackground));
    header->resize(w, kTaskListHeaderHeight);
    // The label starts 10 points down, so the top 10 points show the page background as a gap
    // above a white 30-point strip.
    QLabel* title = plainLabel(header, QRect(0, 10, w, 30), QStringLiteral("推荐任务"));
    fillBackground(title, Qt::white);
    setTextColor(title, colorHex::colorWithHexString(look::kGreyText));
    return header;
}

TableCell* HomeViewController::cellForRowAtIndexPath(TableView* tableView,
                                                     const IndexPath& indexPath) {
    if (orderArray_.isEmpty()) return emptyCell(tableView);
    auto* cell =
        static_cast<HomeOrderCell*>(tableView->dequeueReusableCellWithIdentifier(kOrderCell));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    cell->setCityArray(cityArray_);
    cell->setOrderModel(orderArray_.at(indexPath.row));
    return cell;
}

TableCell* HomeViewController::emptyCell(TableView* tableView) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kEmptyTaskCell);
    if (!cell) cell = new TableCell(TableCell::StyleDefault, kEmptyTaskCell);
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // A reused cell still holds its previous label; deleting the content view's direct children
    // leaves only the new one.
    qDeleteAll(cell->contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    cell->setBackgroundColor(Qt::white);
    QLabel* label = plainLabel(cell->contentView(), QRect(0, 35, Screen::width(), 20), emptyMsg_);
    label->setObjectName("emptyLabel");
    setTextColor(label, colorHex::colorWithHexString(look::kGreyText));
    label->show();
    return cell;
}

// Scrolling

void HomeViewController::scrollViewDidScroll(ScrollView* scrollView) {
    // Only the list's own offsets drive the fades.
    if (scrollView != mainTableView_) return;
    const qreal y = scrollView->contentOffset().y();
    if (y > 0) {
        // r is how far the carousel has scrolled under the bar: at half of bannerHeight minus the
        // bar height, r is 0.5, the bar's alpha 0.5 and the title background's 0.25; from r = 1
        // on, the bar is opaque and the title background clear.
        const qreal r = y / (bannerHeight() - look::kNavigationBarHeight);
        ViewAlpha::setAlpha(customNavBar(), std::min<qreal>(r, 1));
        if (titleView_) titleView_->setBackgroundAlpha(r <= 1 ? (1 - r) * 0.5 : 0);
    } else {
        // While pulled down, the title and icon fade with the pull: alpha is 1 at y = 0, 0.5 at
        // half the refresh header's height and 0 at its full height.
        const qreal a = y / RefreshHeader::kHeight + 1;
        if (titleView_) ViewAlpha::setAlpha(titleView_, a);
        ViewAlpha::setAlpha(messageButton_, a);
        ViewAlpha::setAlpha(customNavBar(), 0);
    }
    // Any scroll of the list closes the pop-up.
    if (popView_) popView_->hide();
}
