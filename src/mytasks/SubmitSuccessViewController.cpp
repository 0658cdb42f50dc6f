/*
 * Shows the result screen after a work order was submitted: a header saying the order awaits
 * review, a single row with the audit standard and an undo button, and a "再干一单" button at the
 * bottom. Undoing goes from a confirmation alert to Case/getNodeByFlag for the node id, then to
 * Case/undoCase, and then closes. "Once more" posts Case/onceAgain, and by the answer's code
 * either hands a new instance id to onceMoreCallBack_, falls back to the close callback, or shows
 * an alert or a toast. Closing always dismisses the screen before the stored callback runs.
 */
#include "mytasks/SubmitSuccessViewController.h"

#include <QJsonObject>
#include <QPushButton>

#include "cases/BussinessDetailModel.h"
#include "cases/CaseIds.h"
#include "cases/GrabResults.h"
#include "cases/OrderDetailCell.h"
#include "kits/AnalyticsKit.h"
#include "mytasks/ViewStyle.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/VTAlertView.h"

namespace {
// The table ends above this 50 px button.
constexpr int kBottomButtonHeight = 50;
constexpr int kSuccessHeaderHeight = 195;
constexpr int kResultSectionGap = 8;
// The image is 55 px square, centred across the width at y 40.
constexpr int kImageSize = 55;

void toastError(const QString& text) {
    HUDTool::showErrorOnTheWindow(text, 1.0);
}

// The same stored user ID goes into all three requests.
qint64 storedUserId() {
    return storedInteger(StoredKey::kUserID);
}

// The cell and its height are built from the same model so that they agree.
BussinessDetailModel standardModel(const QString& auditStandard) {
    return BussinessDetailModel(QStringLiteral("审核标准"), QStringLiteral("taskIntro-standard"),
                                auditStandard);
}
}  // namespace

SubmitSuccessViewController::SubmitSuccessViewController(QObject* parent)
    : RootViewController(parent) {}

void SubmitSuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    fillBackground(view(), Qt::white);
    creatCustomNaviBar();
    // An empty case name falls back to "提交成功".
    customNavBar()->titleLabel()->setText(case_.pname.isEmpty() ? QStringLiteral("提交成功")
                                                                : case_.pname);
    customNavBar()->creatCloseButtonWithBlock(boundTo(this, [this] { closeAndCallBack(); }));
    setupUI();
}

void SubmitSuccessViewController::setupUI() {
    QWidget* root = view();
    const int w = Screen::width();
    const int h = Screen::height();

    tableView_ = new TableView(TableView::StylePlain, root);
    tableView_->setObjectName("tableView");
    tableView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    tableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    tableView_->registerClass<OrderDetailCell>(QStringLiteral("OrderDetailCell"));
    // The table runs from under the navigation bar down to the button: h − bar − 50.
    tableView_->setGeometry(0, look::kNavigationBarHeight, w,
                            h - look::kNavigationBarHeight - kBottomButtonHeight);
    tableView_->setTableHeaderView(makeHeaderView());
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();

    onceMoreButton_ = new QPushButton(QStringLiteral("再干一单"), root);
    onceMoreButton_->setObjectName("onceMoreButton");
    onceMoreButton_->setFocusPolicy(Qt::NoFocus);
    onceMoreButton_->setFont(Fonts::systemFont(look::kTitleFontSize));
    onceMoreButton_->setStyleSheet(
        QString("QPushButton { background: %1; color: white; border: none; }")
            .arg(look::kBrandOrange));
    onceMoreButton_->setGeometry(0, h - kBottomButtonHeight, w, kBottomButtonHeight);
    connect(onceMoreButton_, &QPushButton::clicked, this, &SubmitSuccessViewController::onceMore);
    onceMoreButton_->show();

    // The navigation bar was created before the table and the button, so it is raised back above
    // them.
    customNavBar()->raise();
    // Reloading comes after the data source and delegate are set, so the first load has both.
    tableView_->reloadData();
}

QWidget* SubmitSuccessViewController::makeHeaderView() {
    const int w = Screen::width();
    auto* header = viewStyle::colorView(nullptr, Qt::white);
    header->setObjectName("headerView");
    header->resize(w, kSuccessHeaderHeight);

    auto* image = new Label(header);
    image->setObjectName("finishedImage");
    image->setScaledContents(true);
    image->setPixmap(AppImages::imageNamed(QStringLiteral("finished")));
    image->setGeometry((w - kImageSize) / 2, 40, kImageSize, kImageSize);

    QLabel* submitted = viewStyle::label(header, look::kHeadlineFontSize, look::kBodyText);
    submitted->setObjectName("submittedLabel");
    submitted->setAlignment(Qt::AlignCenter);
    submitted->setText(QStringLiteral("您所提交的工单已提交审核"));
    // The label top lies 23 px below the image's last row: 40 + 55 = 95, plus 23 gives y 118.
    // bottom() is inclusive, hence the + 1.
    submitted->setGeometry(0, image->geometry().bottom() + 1 + 23, w, 20);

    QLabel* notice = viewStyle::label(header, look::kBodyFontSize, look::kCaptionText);
    notice->setObjectName("noticeLabel");
    notice->setAlignment(Qt::AlignCenter);
    notice->setText(QStringLiteral("审核状态将以APP通知消息告知您"));
    // With the line above at y 118 and 20 px high, bottom() + 1 is 138, and plus 10 this label
    // sits at y 148.
    notice->setGeometry(0, submitted->geometry().bottom() + 1 + 10, w, 15);
    return header;
}

int SubmitSuccessViewController::numberOfRowsInSection(TableView*, int) {
    return 1;
}

TableCell* SubmitSuccessViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath&) {
    // The cast relies on OrderDetailCell being registered under this identifier in setupUI.
    auto* cell = static_cast<OrderDetailCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("OrderDetailCell")));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    cell->setDataModel(standardModel(auditStandard_));
    // The undo button is shown on this screen. With this screen as the cell's delegate, a tap
    // arrives at needToUndoTheOrder.
    cell->undoButton()->show();
    cell->setDelegate(this);
    return cell;
}

qreal SubmitSuccessViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return OrderDetailCell::heightForModel(standardModel(auditStandard_), Screen::width());
}

qreal SubmitSuccessViewController::heightForHeaderInSection(TableView*, int) {
    return kResultSectionGap;
}

void SubmitSuccessViewController::closeAndCallBack() {
    // The screen goes with its dismissal; the callback is kept for the call after it.
    const CloseCallBack callBack = colseCallBack_;
    dismissViewController(false);
    // Without a stored callback the screen is only dismissed.
    if (callBack) callBack();
}

// Undoing the review

void SubmitSuccessViewController::needToUndoTheOrder() {
    undoClick();
}

void SubmitSuccessViewController::undoClick() {
    auto* alert =
        new VTAlertView(QStringLiteral("撤销审核提醒"), QStringLiteral("是否确定撤销审核？？"), 1,
                        2, view(), {QStringLiteral("确认撤销"), QStringLiteral("点错了")});
    alert->setButtonColor(colorHex::colorWithHexString(look::kGreyText), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 1);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        if (index == 0) requestOrderNid();
    }));
}

void SubmitSuccessViewController::requestOrderNid() {
    // The node id is fetched first because Case/undoCase needs it as nid.
    api_.post("Case/getNodeByFlag",
              {{"nodeFlag", "1"}, {"userId", storedUserId()}, {"instanceId", case_.orderID}})
        .overlay()
        .done([this](const QJsonObject& answer) {
            const QJsonValue node = Envelope::payload(answer);
            // A payload that is not a number ends the chain silently, and no undo is sent.
            if (!node.isDouble()) return;
            nodeID_ = JsonValue::integerValue(node);
            requestToGiveUpOrder();
        })
        .fail([] { toastError(QStringLiteral("连接失败！请检查您的网络设置！")); });
}

void SubmitSuccessViewController::requestToGiveUpOrder() {
    // pid and cpid are sent as integers. caseJson_ is passed as it stands, with doType "Return".
    api_.post("Case/undoCase", {{"pid", JsonValue::integerValue(case_.pid)},
                                {"userId", storedUserId()},
                                {"nid", nodeID_},
                                {"Instanceid", case_.orderID},
                                {"doType", "Return"},
                                {"cpId", JsonValue::integerValue(case_.cpid)},
                                {"caseJson", caseJson_},
                                {"disposeInfo", "自主撤销"}})
        .overlay()
        .doneToast(QStringLiteral("撤销成功"), 1.0)
        .done([this](const QJsonObject&) { closeAndCallBack(); });
}

// Once more

void SubmitSuccessViewController::onceMore() {
    AnalyticsKit::event(QStringLiteral("click_qiangAgin"));
    // A task without its id would be grabbed as task 0.
    if (!caseIds::isId(case_.pid)) return;
    api_.post("Case/onceAgain", {{"pid", JsonValue::integerValue(case_.pid)},
                                 {"userId", storedUserId()},
                                 {"cpId", JsonValue::integerValue(case_.cpid)},
                                 {"compId", JsonValue::integerValue(case_.pcompid)}})
        .overlay()
        .done([this](const QJsonObject& answer) {
            const QJsonValue result = Envelope::payload(answer);
            // A payload that is not an object is ignored.
            if (result.isObject()) onceMoreAnswered(result.toObject());
        })
        .fail([] { toastError(QStringLiteral("连接服务器错误，请检查网络设置后重试！")); });
}

void SubmitSuccessViewController::onceMoreAnswered(const QJsonObject& result) {
    const qint64 code = JsonValue::integerValue(result.value("code"));
    if (code == 0) {
        // Code 0 means the grab succeeded. Without a once-more callback nothing happens and the
        // screen stays open.
        if (!onceMoreCallBack_) return;
        const QString instanceId = Case::grabbedInstanceId(result);
        // Both callbacks are copied because they run in the dismissal's completion, after this
        // screen is gone.
        const OnceMoreCallBack callBack = onceMoreCallBack_;
        const CloseCallBack closed = colseCallBack_;
        dismissViewController(false, [callBack, closed, instanceId] {
            // A non-empty instance id goes to the once-more callback. An empty one gives the
            // failure toast and then the close callback.
            if (!instanceId.isEmpty()) {
                callBack(instanceId);
                return;
            }
            // No new case: back to the list, as after closing.
            toastError(QStringLiteral("抢单失败"));
            if (closed) closed();
        });
        return;
    }
    // Code 5 always gets its own alert, whatever the result table says.
    if (code == 5) {
        auto* alert = new VTAlertView(QStringLiteral("抢单失败"),
                                      QStringLiteral("您已不在该接活团队，无法接单"), 1, 2, view(),
                                      {QStringLiteral("知道了")});
        alert->showWithCompletion({});
        return;
    }
    // Any other code is looked up in the result table, and an unknown code shows nothing. The
    // row's alert flag chooses between an alert and a toast, with its UTF-8 text in either.
    const grabResults::GrabResult* row = grabResults::find(code);
    if (!row) return;
    if (!row->alert) {
        toastError(QString::fromUtf8(row->text));
        return;
    }
    auto* alert = new VTAlertView(QStringLiteral("抢单失败"), QString::fromUtf8(row->text), 1, 2,
                                  view(), {QStringLiteral("知道了")});
    alert->showWithCompletion({});
}
