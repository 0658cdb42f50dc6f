// The task detail's views, its bottom buttons' place and the table of its two tabs.
#include "taskdetail/OrderDetailViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "cases/DetailViews.h"
#include "cases/OrderDetailCell.h"
#include "platform/BoundTo.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Look.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "taskdetail/FileCell.h"
#include "taskdetail/OrderDetailSupport.h"
#include "taskdetail/OrderStepCell.h"
#include "taskdetail/OrderVedioCell.h"

Q_LOGGING_CATEGORY(lcTaskDetail, "vantiro.taskdetail")

using orderdetail::kBottomBarHeight;

namespace {
constexpr int kStripTagFloating = 1330;
constexpr int kStripTagSection = 1220;
constexpr int kTaskHeaderHeight = 58;
}  // namespace

OrderDetailViewController::OrderDetailViewController(QObject* parent)
    : RootViewController(parent) {}

// unregisterLinks runs here and also in the back button's block before the pop, so a back tap
// reaches it twice; the destructor covers a screen closed any other way.
OrderDetailViewController::~OrderDetailViewController() {
    unregisterLinks();
}

void OrderDetailViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    // When no model was handed over, an empty default is made, so that every later orderModel_->
    // use in the screen has an object behind it.
    if (!orderModel_) orderModel_ = std::make_shared<OrderHeaderModel>();
    DetailViews::setBackground(view(), look::kWhite);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(QStringLiteral("任务详情"));
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        unregisterLinks();
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->creatShareButtonWithBlock(boundTo(this, [this] { shareOrderClick(); }));
    // Looked up by object name among the bar's children; when no child has that name the field
    // stays nullptr.
    shareBtn_ = customNavBar()->findChild<QPushButton*>("shareButton");

    const int w = Screen::width();
    // The height is 0 because the header sets its own height when it is built; headerHeight_ is
    // read from it just after.
    const QRect headerFrame(0, look::kNavigationBarHeight, w, 0);
    // An orderType of 1 gives the grabbed header and the give-up and start-work buttons; any other
    // value gives the market header and the grab button.
    if (orderModel_->orderType == 1) {
        otherHeaderView_ = new OrderDetailHeaderOtherView(headerFrame, orderModel_);
        otherHeaderView_->setDelegate(this);
        headerHeight_ = otherHeaderView_->height();
        makeModeOneButtons();
    } else {
        // A count of exactly "0" (a text compare) turns the button grey and disabled; any other
        // text, "00" or empty included, leaves it orange and enabled.
        grabBtn_ = DetailViews::button(
            view(), QStringLiteral("立即抢单"), look::kWhite,
            orderModel_->count == QStringLiteral("0") ? look::kLightGreyText : look::kBrandOrange,
            look::kTitleFontSize);
        grabBtn_->setObjectName("grabBtn");
        grabBtn_->setEnabled(orderModel_->count != QStringLiteral("0"));
        // The button fills the bottom bar, from y = screen height − 50 to the bottom edge.
        grabBtn_->setGeometry(0, Screen::height() - kBottomBarHeight, w, kBottomBarHeight);
        connect(grabBtn_, &QPushButton::clicked, this, &OrderDetailViewController::grabButtonClick);
        headerView_ = new OrderDetailHeaderView(headerFrame, orderModel_);
        headerView_->setDelegate(this);
        headerHeight_ = headerView_->height();
    }
    // The table must exist before the request, because applyDescription scrolls, pads and reloads
    // detailTableView_; the floating strip comes after the table so it is raised above it.
    setTableView();
    setSectionHeaderView();
    getTheOrderDetail();
    registerNotiCenter();
}

void OrderDetailViewController::pushScreen(ViewController* screen) {
    screen->setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
}

void OrderDetailViewController::showAlert(const QString& title, const QString& message,
                                          const QStringList& buttons, const QList<QString>& colours,
                                          std::function<void(qint64)> done) {
    auto* alert = new VTAlertView(title, message, 1, 2, view(), buttons);
    // Colour i goes to button i, for as many colours as are given.
    for (int i = 0; i < colours.size(); ++i) alert->setButtonColor(QColor(colours[i]), i);
    alert->showWithCompletion([done = std::move(done)](VTAlertView*, qint64 index) {
        // Callers may pass an empty function, for alerts with only an acknowledgement button, so
        // it is tested before the call.
        if (done) done(index);
    });
}

// ---- table and tabs

void OrderDetailViewController::setTableView() {
    // Set so that the step cell's first height report reloads the table even when it equals the
    // default of 69.
    needRefresh_ = true;
    detailTableView_ = new TableView(TableView::StyleGrouped, view());
    detailTableView_->setObjectName("detailTableView");
    detailTableView_->setBackgroundColor(QColor(look::kPageBackground));
    detailTableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    detailTableView_->setDataSource(this);
    detailTableView_->setDelegate(this);
    // The table fills the space between the navigation bar and the 50-high bottom bar.
    detailTableView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                                  Screen::height() - look::kNavigationBarHeight - kBottomBarHeight);
    // The header scrolls with the content above the one section.
    QWidget* header = headerView_ ? static_cast<QWidget*>(headerView_.data())
                                  : static_cast<QWidget*>(otherHeaderView_.data());
    detailTableView_->setTableHeaderView(header);
    // The footer starts 0 high; ensureMinimumContent grows it when the rows are too short to
    // scroll the header away.
    tableFooter_ = new QWidget();
    tableFooter_->resize(Screen::width(), 0);
    detailTableView_->setTableFooterView(tableFooter_);
    detailTableView_->show();
    // Lowered below its siblings in view(): the bottom buttons, made before the table in mode 0,
    // and the floating strip must stay on top of it.
    detailTableView_->lower();
}

QWidget* OrderDetailViewController::makeTabStrip(QWidget* parent, int tagBase) {
    const int w = Screen::width();
    // Tab 0 is the description and tab 1 the materials; the tab equal to selectIndex_ gets orange
    // text and a visible underline.
    for (int i = 0; i < 2; ++i) {
        const bool selected = selectIndex_ == i;
        auto* button = DetailViews::button(
            parent, i == 0 ? QStringLiteral("任务介绍") : QStringLiteral("资料下载"),
            selected ? look::kBrandOrange : look::kTitleText, look::kWhite, look::kRowFontSize);
        button->setObjectName(QString("tab%1").arg(tagBase + i));
        button->setProperty("tag", tagBase + i);
        // Tab i starts at i*w/2; with w = 375 both tabs are 187 wide and tab 1 starts at x 187.
        button->setGeometry(i * w / 2, 0, w / 2, 47);
        QWidget* underline = DetailViews::filled(button, look::kBrandOrange);
        // The underline is a child of the button at y 47, below the 47-high geometry just set, so
        // the button is resized to 50 afterwards to show it.
        underline->setGeometry(0, 47, w / 2, 3);
        underline->setVisible(selected);
        button->resize(w / 2, 50);
        button->show();
        // selectTab rebuilds the floating strip's buttons and reloads the table, which replaces
        // the section strip; deferring the call keeps the tapped button alive until its own
        // clicked signal has returned.
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The timer's context drops the call once the screen is gone.
            QTimer::singleShot(0, this, [this, i] { selectTab(i); });
        });
        // Only the floating strip's left tab is kept, and it is replaced on each rebuild of that
        // strip.
        if (tagBase == kStripTagFloating && i == 0) leftBtn_ = button;
    }
    // The parent is returned, so viewForHeaderInSection can hand the filled strip straight to the
    // table.
    return parent;
}

void OrderDetailViewController::setSectionHeaderView() {
    // Built once, under the navigation bar, and hidden until the table scrolls past the task
    // header.
    if (!sectionHeaderView_) {
        sectionHeaderView_ = DetailViews::filled(view(), look::kWhite);
        sectionHeaderView_->setObjectName("floatingTabStrip");
        sectionHeaderView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(), 50);
        DetailViews::filled(sectionHeaderView_, look::kPageBackground)
            ->setGeometry(0, 50, Screen::width(), 8);
        sectionHeaderView_->hide();
    }
    // Only the direct-child buttons go, so the strip can be rebuilt with the current tab's
    // colours; the grey band is not a button and stays.
    for (QPushButton* old :
         sectionHeaderView_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        delete old;
    makeTabStrip(sectionHeaderView_, kStripTagFloating);
    // Raised so the table, lowered beneath it, never covers it.
    sectionHeaderView_->raise();
}

void OrderDetailViewController::selectTab(qint64 index) {
    // Offsets below are relative to the section's top (the header lies above it).
    const qreal y0 = detailTableView_->contentOffset().y() - headerHeight_;
    selectIndex_ = index;
    setSectionHeaderView();
    detailTableView_->reloadData();
    ensureMinimumContent();
    // If the header still shows (y0 < 0), the old offset is kept; otherwise the table snaps to the
    // section's top. With a 300 header, offset 120 stays 120, and offset 500 becomes 300.
    detailTableView_->setContentOffset(QPointF(0, y0 < 0 ? y0 + headerHeight_ : headerHeight_));
    // Called by hand so the floating strip follows the offset just set; at exactly headerHeight_
    // it is hidden and the section's own strip shows.
    scrollViewDidScroll(detailTableView_);
}

void OrderDetailViewController::ensureMinimumContent() {
    // The section (its header and rows) fills at least the screen under the bars, so the
    // table can always scroll the task header away.
    qreal rows = kTaskHeaderHeight + 0.01;
    for (int r = 0; r < numberOfRowsInSection(detailTableView_, 0); ++r)
        rows += heightForRowAtIndexPath(detailTableView_, IndexPath{0, r});
    const qreal minimum = Screen::height() - 113;
    // On a 667 screen the minimum is 554; with rows of 258.01 the pad is ceil(295.99) = 296, and
    // with rows of 554 or more it is 0.
    const int pad = rows < minimum ? int(std::ceil(minimum - rows)) : 0;
    // The footer is set again only when the pad changes, so the table re-reads the new height
    // without needless resets.
    if (tableFooter_->height() != pad) {
        tableFooter_->resize(Screen::width(), pad);
        detailTableView_->setTableFooterView(tableFooter_);
    }
}

int OrderDetailViewController::numberOfRowsInSection(TableView*, int) {
    if (selectIndex_ == 0) return int(modelArray_.size());
    // The materials tab shows one placeholder row when there are no files.
    return fileArray_.isEmpty() ? 1 : int(fileArray_.size());
}

TableCell* OrderDetailViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (selectIndex_ == 0) {
        // value() gives a default model for a row out of range instead of failing.
        const BussinessDetailModel& model = modelArray_.value(row);
        // The cell type is chosen by the row's title, so a custom busiSelf entry with the same
        // title gets the same cell.
        if (model.title == QStringLiteral("步骤说明")) {
            auto* cell = static_cast<OrderStepCell*>(
                tableView->dequeueReusableCellWithIdentifier("OrderStepCell"));
            if (!cell) cell = new OrderStepCell(TableCell::StyleDefault, "OrderStepCell");
            cell->setDelegate(this);
            cell->setDetailModel(model);
            return cell;
        }
        if (model.title == QStringLiteral("视频资料")) {
            auto* cell = static_cast<OrderVedioCell*>(
                tableView->dequeueReusableCellWithIdentifier("OrderVedioCell"));
            if (!cell) cell = new OrderVedioCell();
            const QString content = model.content;
            // The row's content is captured by value, so each reused cell opens the video of the
            // row it shows now.
            cell->setVedioButtonCallBack(boundTo(this, [this, content] { openVideo(content); }));
            return cell;
        }
        auto* cell = static_cast<OrderDetailCell*>(
            tableView->dequeueReusableCellWithIdentifier("OrderDetailCell"));
        if (!cell) cell = new OrderDetailCell();
        cell->undoButton()->hide();
        cell->setDataModel(model);
        return cell;
    }
    if (fileArray_.isEmpty()) {
        TableCell* cell = tableView->dequeueReusableCellWithIdentifier("EmptyFileCell");
        if (!cell) cell = new TableCell(TableCell::StyleDefault, "EmptyFileCell");
        cell->setSelectionStyle(TableCell::SelectionStyleNone);
        cell->setBackgroundColor(Qt::transparent);
        // A reused placeholder cell still holds the image and label of its last use; they are
        // deleted so they do not pile up.
        for (QWidget* child :
             cell->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
        const int w = Screen::width();
        QLabel* image = DetailViews::image(cell->contentView(), "kong_download");
        image->setObjectName("emptyFileImage");
        image->setGeometry((w - 90) / 2, 80, 90, 90);
        QLabel* label =
            DetailViews::label(cell->contentView(), look::kRowFontSize, look::kCaptionText,
                               QStringLiteral("没有相关资料可供下载～"));
        label->setAlignment(Qt::AlignCenter);
        // The label sits at 80 + 90 + 18 = 188, under the 90-high image at y 80.
        label->setGeometry(0, 80 + 90 + 18, w, 20);
        image->show();
        label->show();
        return cell;
    }
    auto* cell = static_cast<FileCell*>(tableView->dequeueReusableCellWithIdentifier("FileCell"));
    if (!cell) cell = new FileCell();
    cell->setDelegate(this);
    cell->setModel(fileArray_.value(row));
    return cell;
}

qreal OrderDetailViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (selectIndex_ == 0) {
        const BussinessDetailModel& model = modelArray_.value(indexPath.row);
        // This height comes from the step cell's own reports through didSetStepDetailModel and
        // starts at 69.
        if (model.title == QStringLiteral("步骤说明")) return stepRowHeight_;
        if (model.title == QStringLiteral("视频资料")) return OrderVedioCell::kRowHeight;
        return OrderDetailCell::heightForModel(model, Screen::width());
    }
    // 80 + 90 + 18 + 20 + 20 = 228: the placeholder's image, gap and label, plus 20 below the
    // label.
    return fileArray_.isEmpty() ? 80 + 90 + 18 + 20 + 20 : FileCell::kRowHeight;
}

qreal OrderDetailViewController::heightForHeaderInSection(TableView*, int) {
    return kTaskHeaderHeight;
}

qreal OrderDetailViewController::heightForFooterInSection(TableView*, int) {
    return 0.01;
}

QWidget* OrderDetailViewController::viewForHeaderInSection(TableView*, int) {
    // A new 58-high strip is made on each call, with 50 of tabs tagged from kStripTagSection and
    // an 8-high grey band under them.
    QWidget* strip = DetailViews::filled(nullptr, look::kWhite);
    strip->setObjectName("sectionTabStrip");
    strip->resize(Screen::width(), kTaskHeaderHeight);
    DetailViews::filled(strip, look::kPageBackground)->setGeometry(0, 50, Screen::width(), 8);
    return makeTabStrip(strip, kStripTagSection);
}

void OrderDetailViewController::scrollViewDidScroll(ScrollView* scrollView) {
    if (!sectionHeaderView_) return;
    // The floating strip shows once the section's own strip passes under the navigation bar: with
    // a 300 header, offset 301 shows it and offset 300 hides it.
    sectionHeaderView_->setVisible(scrollView->contentOffset().y() - headerHeight_ > 0);
    sectionHeaderView_->raise();
}

void OrderDetailViewController::didSetStepDetailModel(qreal height) {
    const bool changed = !qFuzzyCompare(height, stepRowHeight_);
    stepRowHeight_ = height;
    // The first report after the table was built, and any later change of height (a
    // picture whose size arrived), reload the table once, on the next turn of the loop.
    if (!needRefresh_ && !changed) return;
    needRefresh_ = false;
    // Deferred so the reload runs after the current call chain, outside any cellForRowAtIndexPath
    // that made the report.
    QTimer::singleShot(0, this, [this] {
        detailTableView_->reloadData();
        ensureMinimumContent();
    });
}
