// Grabbing the task, giving it up and starting work on it.
#include <QPushButton>

#include "cases/Case.h"
#include "cases/DetailViews.h"
#include "cases/FormDataManager.h"
#include "cases/GrabResults.h"
#include "cases/OrderModel.h"
#include "kits/AnalyticsKit.h"
#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/Look.h"
#include "taskdetail/OrderDetailSupport.h"
#include "taskdetail/OrderDetailViewController.h"

using orderdetail::kBottomBarHeight;
using orderdetail::number;
using orderdetail::toast;

namespace {
// What a grab's answer says, when its result is an object.
struct GrabAnswer {
    // 0 is the success code: only then does the grab callback run and the screen turn to mode 1.
    qint64 code = 0;
    QString instanceId;
    // Grabbed, but without the new case's id.
    bool withoutCase() const { return code == 0 && instanceId.isEmpty(); }
};

// What "Case/undoCase" sends to give the case back.
QJsonObject giveUpParameters(const OrderHeaderModel& model) {
    // pid, nid and cpid go as numbers parsed from the model's texts; the case's instance id goes
    // as text.
    return QJsonObject{{"pid", number(model.pid)}, {"userId", storedInteger(StoredKey::kUserID)},
                       {"nid", number(model.nid)}, {"Instanceid", model.orderID},
                       {"doType", "Return"},       {"cpId", number(model.cpid)},
                       {"caseJson", " "},          {"disposeInfo", "NO"}};
}

std::optional<GrabAnswer> grabAnswer(const QJsonObject& answer) {
    const QJsonValue payload = Envelope::payload(answer);
    // With no result object both handlers of the grab return without any message.
    if (!payload.isObject()) return std::nullopt;
    const QJsonObject result = payload.toObject();
    return GrabAnswer{JsonValue::integerValue(result.value("code")),
                      Case::grabbedInstanceId(result)};
}
}  // namespace

void OrderDetailViewController::grabButtonClick() {
    // The alert depends on the stored account type; a type other than these three does nothing.
    const QString type = storedText(StoredKey::kType);
    if (type == QStringLiteral("master")) {
        showAlert(QStringLiteral("抢单提醒"),
                  QStringLiteral("当前任务抢单成功后，将会在我的任务中显示。是否抢单？"),
                  {QStringLiteral("点错了"), QStringLiteral("我要抢单")},
                  {look::kGreyText, look::kBrandOrange}, boundTo(this, [this](qint64 index) {
                      // Button 1, "我要抢单", grabs; button 0 backs out.
                      if (index == 1) grabOrder();
                  }));
    } else if (type == QStringLiteral("compB")) {
        showAlert(QStringLiteral("抢单提醒"),
                  QStringLiteral(
                      "提醒，您只可以用当前团队成员身份进行抢单干活，如需接受其他任务，请登录") +
                      "\n" + Settings::webBaseUrl(),
                  {QStringLiteral("以成员身份抢单"), QStringLiteral("取消")},
                  {look::kGreyText, look::kBrandOrange}, boundTo(this, [this](qint64 index) {
                      // Here the grab is button 0, "以成员身份抢单".
                      if (index == 0) grabOrder();
                  }));
    } else if (type == QStringLiteral("compA")) {
        showAlert(QStringLiteral("抢单提醒"),
                  QStringLiteral(
                      "非常抱歉，您作为雇主无法抢单。如果想接活抢单，请更换账号注册成为师傅。"),
                  {QStringLiteral("我知道了")}, {look::kBrandOrange}, {});
    }
}

void OrderDetailViewController::grabOrder() {
    AnalyticsKit::event("click_qianghuo");
    const QJsonObject parameters{{"pid", number(orderModel_->pid)},
                                 {"userId", storedInteger(StoredKey::kUserID)},
                                 {"compId", number(orderModel_->pcompid)},
                                 {"cpId", number(orderModel_->cpid)}};
    // The answer is handled also after the user left: its toasts show, the opener hears of a
    // grab and the "我的任务" tab is marked; the screen's own changes are left.
    api_.post("Case/grabCase", parameters)
        .overlay()
        .detached()
        .doneEvenIfGone([grabbed = grabCallBack_](const QJsonObject& answer) {
            // Both handlers parse the answer: this one, run also after the screen is gone, shows
            // toasts and tells the opener; the one below makes the screen's own changes.
            const std::optional<GrabAnswer> grab = grabAnswer(answer);
            if (!grab) return;
            // A grab without its new case gives nothing to work on: no id is made up.
            if (grab->withoutCase()) {
                toast(QStringLiteral("抢单失败"));
                return;
            }
            const grabResults::GrabResult* row = grabResults::find(grab->code);
            // A result whose row asks for an alert shows it only in the screen's handler; a code
            // without a row shows nothing.
            if (row && !row->alert) toast(QString::fromUtf8(row->text));
            if (grab->code != 0) return;
            if (grabbed) grabbed();
            NotificationCenter::defaultCenter().post(NotificationName::kRedFlagNoti, true);
        })
        .done([this](const QJsonObject& answer) {
            const std::optional<GrabAnswer> grab = grabAnswer(answer);
            if (!grab || grab->withoutCase()) return;
            const grabResults::GrabResult* row = grabResults::find(grab->code);
            if (row && row->alert)
                showAlert(QStringLiteral("抢单失败"), QString::fromUtf8(row->text),
                          {QStringLiteral("知道了")}, {}, {});
            if (grab->code != 0) return;
            // The new instance id must be stored first, because requestOrderDetailInfo sends
            // orderModel_->orderID.
            orderModel_->orderID = grab->instanceId;
            resetBottomButton();
        })
        .failEvenIfGone([] {
            // A stored network status of "NO" picks the disconnected text; anything else picks the
            // server error.
            toast(storedText(StoredKey::kNetStatus) == QStringLiteral("NO")
                      ? QStringLiteral("网络连接已断开")
                      : QStringLiteral("与服务器连接错误，请重试"));
        });
}

void OrderDetailViewController::makeModeOneButtons() {
    const int w = Screen::width(), h = Screen::height();
    giveUpBtn_ = DetailViews::button(view(), QStringLiteral("放弃"), look::kDarkText,
                                     look::kCellSeparator, look::kTitleFontSize);
    giveUpBtn_->setObjectName("giveUpBtn");
    // Give-up takes a third of the width and start-work takes the rest; with w = 376 that is 125
    // and 251, the rest absorbing the remainder.
    giveUpBtn_->setGeometry(0, h - kBottomBarHeight, w / 3, kBottomBarHeight);
    earnBtn_ = DetailViews::button(view(), QStringLiteral("开始赚钱"), look::kWhite,
                                   look::kBrandOrange, look::kTitleFontSize);
    earnBtn_->setObjectName("earnBtn");
    earnBtn_->setGeometry(w / 3, h - kBottomBarHeight, w - w / 3, kBottomBarHeight);
    connect(giveUpBtn_, &QPushButton::clicked, this, &OrderDetailViewController::giveUpOrderClick);
    connect(earnBtn_, &QPushButton::clicked, this, &OrderDetailViewController::beginToEarnClick);
    giveUpBtn_->show();
    earnBtn_->show();
}

void OrderDetailViewController::resetBottomButton() {
    // The grab button is deleted and cleared before the mode 1 buttons take the bottom bar.
    delete grabBtn_;
    grabBtn_ = nullptr;
    makeModeOneButtons();
    requestOrderDetailInfo();
}

void OrderDetailViewController::requestOrderDetailInfo() {
    // One case (index 0, count 1) of the user's own cases, asked for by the new instance id.
    const QJsonObject parameters{{"userId", storedInteger(StoredKey::kUserID)},
                                 {"type", 1},
                                 {"index", 0},
                                 {"count", 1},
                                 {"cityCode", storedInteger(StoredKey::kCityID)},
                                 {"instanceId", orderModel_->orderID}};
    // Reading the answer stores its image prefix, also after the user left.
    auto cases = std::make_shared<QList<OrderModel>>();
    api_.post("Case/getMyCase", parameters)
        .overlay()
        .detached()
        .doneEvenIfGone([cases](const QJsonObject& answer) {
            *cases = OrderModel::casesOfMyCaseAnswer(Envelope::payload(answer));
        })
        .done([this, cases](const QJsonObject&) {
            // Only the first case is used, and the header model is filled in place; an empty list
            // leaves the old header.
            if (cases->isEmpty()) return;
            cases->first().fillOrderHeaderModel(*orderModel_);
            resetTableHeaderView();
        })
        .failEvenIfGone([] { toast(QStringLiteral("连接失败！请检查您的网络设置！")); });
}

void OrderDetailViewController::resetTableHeaderView() {
    auto* header = new OrderDetailHeaderOtherView(
        QRect(0, look::kNavigationBarHeight, Screen::width(), 0), orderModel_);
    header->setDelegate(this);
    // headerHeight_ follows the new header, so selectTab and scrollViewDidScroll measure from its
    // height.
    headerHeight_ = header->height();
    // The offset is saved and restored because replacing the header and reloading may move the
    // table.
    const qreal offset = detailTableView_->contentOffset().y();
    detailTableView_->setTableHeaderView(header);  // the table drops the market header
    otherHeaderView_ = header;
    detailTableView_->reloadData();
    detailTableView_->setContentOffset(QPointF(0, offset));
}

void OrderDetailViewController::giveUpOrderClick() {
    AnalyticsKit::event("click_acceptTuidan");
    showAlert(QStringLiteral("弃单提醒"), QStringLiteral("是否确定放弃此Tavik？"),
              {QStringLiteral("点错了"), QStringLiteral("确定")},
              {look::kGreyText, look::kSystemBlue}, boundTo(this, [this](qint64 index) {
                  // Only the confirm button, index 1, gives up; with no node known yet it is
                  // fetched first and the give-up goes on from there.
                  if (index != 1) return;
                  if (!orderModel_->nid.isEmpty())
                      requestToGiveUpOrder();
                  else
                      requestOrderNidWithFlag(QStringLiteral("undoOrder"));
              }));
}

void OrderDetailViewController::requestToGiveUpOrder() {
    // Only the pop is bound to the screen; the give-up itself and its callback do not need it.
    giveUp(*orderModel_, giveUpCallBack_, boundTo(this, [this] { popAfterGiveUp(); }));
}

void OrderDetailViewController::giveUp(const OrderHeaderModel& model, const CallBack& gaveUp,
                                       const std::function<void()>& then) {
    // The user's give-up, not the screen's: it is not cancelled when the screen goes.
    const Sender own;
    own.post("Case/undoCase", giveUpParameters(model))
        .overlay()
        .detached()
        .doneToast(QStringLiteral("弃单成功"), 1.0)
        .doneEvenIfGone([gaveUp, then, orderID = model.orderID](const QJsonObject&) {
            // The callback runs first, then the drafts go, then the screen pops.
            if (gaveUp) gaveUp();
            deletLocalData(orderID);
            if (then) then();
        })
        .failEvenIfGone([] { toast(orderdetail::connectionError()); });
}

void OrderDetailViewController::popAfterGiveUp() {
    if (navigationController()) navigationController()->popViewController(true);
}

void OrderDetailViewController::deletLocalData(const QString& orderID) {
    FormDataManager::deleteFormDataForOrder(orderID);
}

void OrderDetailViewController::beginToEarnClick() {
    AnalyticsKit::event("click_acceptGanhuo");
    // An expired task only gets the alert; neither the node request nor the form is reached.
    if (isOutDeadLine()) {
        showAlert(QStringLiteral("提醒"), QStringLiteral("该工单已过期，请弃单后重新抢单"),
                  {QStringLiteral("知道了")}, {look::kSystemBlue}, {});
        return;
    }
    if (orderModel_->nid.isEmpty())
        requestOrderNidWithFlag(QStringLiteral("doOrder"));
    else
        turnToOrderTableController();
}

bool OrderDetailViewController::isOutDeadLine() const {
    const QString& deadLine = orderModel_->deadLine;
    // An empty deadline, or one holding "null", counts as not expired.
    if (deadLine.isEmpty() || deadLine.contains(QLatin1String("null"))) return false;
    const QDateTime end = QDateTime::fromString(deadLine, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // A deadline that does not parse gives 0 seconds and counts as expired; 30 s left gives 30
    // (not expired), 500 ms left gives 0 (expired).
    const qint64 s = end.isValid() ? Clock::now().msecsTo(end) / 1000 : 0;
    return s < 1;
}

void OrderDetailViewController::requestOrderNidWithFlag(const QString& flag) {
    const QJsonObject parameters{{"nodeFlag", "2"},
                                 {"userId", storedInteger(StoredKey::kUserID)},
                                 {"instanceId", orderModel_->orderID}};
    // The answer is handled also after the user left: its toasts show, and a give-up goes on
    // with the node it names. Opening the form is the screen's.
    const bool givingUp = flag == QStringLiteral("undoOrder");
    api_.post("Case/getNodeByFlag", parameters)
        .overlay()
        .detached()
        .doneEvenIfGone(
            [givingUp, model = orderModel_, gaveUp = giveUpCallBack_,
             then = boundTo(this, [this] { popAfterGiveUp(); })](const QJsonObject& answer) {
                const QJsonValue payload = Envelope::payload(answer);
                // Only a give-up is handled here, and only when the payload is a number, stored as
                // its text in nid.
                if (!givingUp || !payload.isDouble()) return;
                model->nid = JsonValue::describe(payload);
                giveUp(*model, gaveUp, then);
            })
        .done([this, givingUp](const QJsonObject& answer) {
            const QJsonValue payload = Envelope::payload(answer);
            // Only start-work is handled here; a payload that is not a number opens nothing.
            if (givingUp || !payload.isDouble()) return;
            orderModel_->nid = JsonValue::describe(payload);
            turnToOrderTableController();
        })
        .failEvenIfGone([] { toast(QStringLiteral("连接失败！请检查您的网络设置！")); });
}

void OrderDetailViewController::turnToOrderTableController() {
    // The form is made by its registered name; if it is not a WorkOrderScreen it is deleted and
    // nothing opens.
    ViewController* form = ClassRegistry::create("OrderTableViewController");
    auto* workOrder = dynamic_cast<WorkOrderScreen*>(form);
    if (!workOrder) {
        delete form;
        return;
    }
    workOrder->setCase(*orderModel_);
    workOrder->setIsDealAgain(false);
    workOrder->setAuditStandard(auditStandardStr_.isEmpty() ? QString("") : auditStandardStr_);
    pushScreen(form);
}
