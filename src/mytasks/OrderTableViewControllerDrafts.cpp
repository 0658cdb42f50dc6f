// Drafts of the work-order form, leaving it, the promotion-range gate and the amount bar.
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include "cases/FormDataManager.h"
#include "market/LocationTool.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/ViewStyle.h"
#include "mytasks/WidgetModel.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/VTAlertView.h"
#include "services/VTNetworkingTool.h"

namespace {
// Height of the band that the out-of-range warning takes. closeGate and openGate shift the scroll
// view by exactly this amount, so the two stay paired.
constexpr int kWarningHeight = 45;
// The bar's white panel starts 8 px below its top and is 50 px high, which together fill these 58
// px.
constexpr int kMoneyBarHeight = 58;

// A disabled button turns grey and an enabled one brand orange. The style sheet set here replaces
// any earlier style sheet on the button.
void styleBottomButton(QPushButton* button, bool enabled) {
    button->setEnabled(enabled);
    button->setStyleSheet(
        QString("QPushButton { border: none; color: %1; background-color: %2; }")
            .arg(look::kWhite, enabled ? look::kBrandOrange : look::kLightGreyText));
}
}  // namespace

// Only the first of the saved drafts for the case's order is used. When none exists,
// localBussinessDataStr_ keeps whatever it held before.
void OrderTableViewController::readLocalBussinssData() {
    const QList<FormDataModel> drafts = FormDataManager::fetchFormDataWithOrderID(case_.orderID);
    if (!drafts.isEmpty()) localBussinessDataStr_ = drafts.first().bussinessDataStr;
}

// An answer that differs from what was loaded is a change; keys the loaded answers lack (the
// amount a failed submission added, say) never count.
bool OrderTableViewController::isChangeBussinessData() const {
    // Without loaded answers nothing counts as a change, so leaving goes straight back without the
    // save prompt. After a successful keepAnswersAsDraft this pointer is reset, so it also reads
    // as unchanged until answers are loaded again.
    if (!oldBussinessDic_) return false;
    for (auto it = infoDic_.constBegin(); it != infoDic_.constEnd(); ++it) {
        const auto loaded = oldBussinessDic_->constFind(it.key());
        // Both sides are compared as their text.
        if (loaded != oldBussinessDic_->constEnd() && loaded->toString() != it.value().toString())
            return true;
    }
    return false;
}

void OrderTableViewController::backButtonClick() {
    // On a re-done case the screen pops one level with no prompt and no draft, even when answers
    // changed.
    if (isDealAgain_) {
        if (NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    if (!isChangeBussinessData()) {
        // Unchanged answers leave through backViewController, which may pop all the way to the
        // root.
        backViewController();
        return;
    }
    // Button index 0 ("不保存退出") leaves without saving and index 1 ("我要保存") saves, then leaves. Any
    // other index does nothing and the form stays open.
    auto* alert =
        new VTAlertView(QStringLiteral("工单保存提醒"),
                        QStringLiteral("您当前已填写了工单内容，是否保存工单所填写信息？"), 1, 2,
                        view(), {QStringLiteral("不保存退出"), QStringLiteral("我要保存")});
    alert->setButtonColor(colorHex::colorWithHexString(look::kGreyText), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 1);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        if (index == 0)
            backViewController();
        else if (index == 1)
            saveBussinessDataLocal();
    }));
}

void OrderTableViewController::saveBussinessDataLocal() {
    // On a failed save the form stays open so the user can try again. On success the confirmation
    // is shown through the error-style toast, and then the screen leaves.
    if (!keepAnswersAsDraft()) {
        HUDTool::showErrorOnTheWindow(QStringLiteral("内容保存失败,请重试"), 1.0);
        return;
    }
    HUDTool::showErrorOnTheWindow(QStringLiteral("内容已保存成功"), 1.0);
    backViewController();
}

// The draft holds the stored user ID, the case's order ID and infoDic_ serialised as JSON.
// oldBussinessDic_ is cleared only once the save succeeds, so a later back press leaves without
// asking again. On failure it is kept, and the prompt still comes up.
bool OrderTableViewController::keepAnswersAsDraft() {
    FormDataModel draft;
    draft.userID = storedText(StoredKey::kUserID);
    draft.orderID = case_.orderID;
    draft.bussinessDataStr = VTNetworkingTool::dictionaryToJson(infoDic_);
    if (!FormDataManager::saveDraft(draft)) return false;
    oldBussinessDic_.reset();
    return true;
}

// The session ended while the form was open: the sign-in screen's toast tells why, and the
// answers wait as the draft of the user whose session it was ("userID" is kept until another
// user signs in), for the form of the case to open with after the sign-in.
void OrderTableViewController::keepChangesForSignIn() {
    // A failed save is ignored here: there is no toast and no prompt.
    if (isChangeBussinessData()) keepAnswersAsDraft();
}

void OrderTableViewController::backViewController() {
    NavigationController* navigation = navigationController();
    // Without a navigation controller nothing happens.
    if (!navigation) return;
    // isOneMore_ takes the user back to the root rather than one level up.
    if (isOneMore_)
        navigation->popToRootViewController(true);
    else
        navigation->popViewController(true);
}

// Only the stored drafts go. infoDic_ and oldBussinessDic_ are left as they are.
void OrderTableViewController::deletLocalData(const QString& orderID) {
    FormDataManager::deleteFormDataForOrder(orderID);
}

// The checks run in order. inside "0" rules the case out whatever else holds. Otherwise havegrid
// "0" rules it in without looking at the stored flag. Otherwise only the exact text "YES" counts.
// For example, inside "1", havegrid "1" and stored "NO" give false. Any inside value other than
// "0", empty included, goes on to the later checks.
bool OrderTableViewController::judgeInCircle() const {
    if (case_.inside == "0") return false;
    if (case_.havegrid == "0") return true;
    return storedText(StoredKey::kIsInBussinessCycle) == "YES";
}

void OrderTableViewController::viewWillAppear(bool animated) {
    RootViewController::viewWillAppear(animated);
    // Location updates restart each time the form appears, after the base class has run.
    LocationTool::shareTool()->startLZKLocation();
}

// The warning band is built only on the first call: hidden, placed at topY_ and as wide as the
// screen.
void OrderTableViewController::addViewForIsInCycle() {
    if (!warningView_) {
        const int width = Screen::size().width();
        warningView_ = new QWidget(view());
        warningView_->setObjectName("warningView");
        warningView_->setGeometry(0, topY_, width, kWarningHeight);
        fillBackground(warningView_, colorHex::colorWithHexString(look::kPanelBackground));
        QLabel* label = viewStyle::label(warningView_, look::kBodyFontSize, look::kBrandOrange);
        label->setGeometry(15, 0, width - 30, kWarningHeight);
        label->setText(QStringLiteral("当前位置不在可推广范围内，无法提交工单"));
        warningView_->hide();
    }
    // This relies on isInCycle_ having been set already, and on scrollView_ and bottomBtn_
    // existing, since closeGate uses both.
    if (!isInCycle_) closeGate();
}

// The scroll view's top moves down by 45 and its height shrinks by 45, so its bottom edge stays
// put. For example, y 64 and height 500 become y 109 and height 455. The warning is then raised
// over the freed band and submitting is disabled.
void OrderTableViewController::closeGate() {
    const QRect frame = scrollView_->geometry();
    scrollView_->setGeometry(frame.x(), frame.y() + kWarningHeight, frame.width(),
                             frame.height() - kWarningHeight);
    warningView_->show();
    warningView_->raise();
    styleBottomButton(bottomBtn_, false);
}

// This is the exact inverse of closeGate: the top moves up 45 and the height grows 45, the warning
// hides and the button is enabled again.
void OrderTableViewController::openGate() {
    const QRect frame = scrollView_->geometry();
    scrollView_->setGeometry(frame.x(), frame.y() - kWarningHeight, frame.width(),
                             frame.height() + kWarningHeight);
    warningView_->hide();
    styleBottomButton(bottomBtn_, true);
}

void OrderTableViewController::bussinessCircleResult() {
    // The result is recorded even before the views exist, so a later addViewForIsInCycle can act
    // on it.
    isInCycle_ = judgeInCircle();
    if (!warningView_ || !bottomBtn_ || !scrollView_) return;
    // The warning's visibility stands for the gate's state. The view moves only on a change, so
    // repeated calls with the same result never shift the scroll view twice.
    const bool shown = !warningView_->isHidden();
    if (isInCycle_ && shown)
        openGate();
    else if (!isInCycle_ && !shown)
        closeGate();
}

// The bar sits 108 px above the screen bottom. The title takes the left third from x 30, and the
// amount is right-aligned over the rest, less 60. For example, with w 375 the title spans 30 to
// 155 and the amount spans 155 to 345, leaving a 30 px right margin.
void OrderTableViewController::addMoneyBar() {
    const QSize screen = Screen::size();
    const int w = screen.width();
    moneyView_ = new QWidget(view());
    moneyView_->setObjectName("moneyView");
    moneyView_->setGeometry(0, screen.height() - 108, w, kMoneyBarHeight);
    fillBackground(moneyView_, colorHex::colorWithHexString(look::kPanelBackground));
    auto* white = new QWidget(moneyView_);
    white->setGeometry(0, 8, w, 50);
    fillBackground(white, Qt::white);
    QLabel* title = viewStyle::label(white, look::kBodyFontSize, look::kStrongText);
    title->setGeometry(30, 0, w / 3, 50);
    title->setText(moneyModel_->title1);
    moneyLabel_ = viewStyle::label(white, 20, look::kBrandOrange);
    moneyLabel_->setObjectName("moneyLabel");
    moneyLabel_->setGeometry(w / 3 + 30, 0, 2 * w / 3 - 60, 50);
    moneyLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // "0" stays when the pay model is "1" and either no answers are loaded or no option matches.
    targetMoney_ = QStringLiteral("0");
    // Any pay model other than "1" shows the fixed amount.
    if (moneyModel_->payModel != "1") {
        // A fixed amount is the amount on a re-done case too.
        targetMoney_ = moneyModel_->payMoneyStr;
    } else if (bussinessDataDic_) {
        // A choice already made (a re-done case, a saved draft) brings its amount along; of
        // several options chosen, the first one chosen sets it.
        const QString chosen =
            bussinessDataDic_->value(moneyModel_->payCrlId).toString().section(',', 0, 0);
        for (const auto& entry : moneyModel_->payMoneyArray) {
            const QJsonObject amount = entry.toObject();
            if (chosen.isEmpty() || JsonValue::describe(amount.value("id")) != chosen) continue;
            targetMoney_ = JsonValue::describe(amount.value("value"));
            break;
        }
    }
    moneyLabel_->setText(QStringLiteral("￥%1").arg(targetMoney_));
    moneyView_->show();
    // The height subtracts the navigation bar, 50 and the 58 px bar, so the list ends above the
    // amount bar. The top is set back to topY_.
    scrollView_->setGeometry(0, topY_, w, screen.height() - look::kNavigationBarHeight - 50 - 58);
}

void OrderTableViewController::needToRefreshMoneyLabelWithIndex(qint64 index) {
    const QJsonArray& amounts = moneyModel_->payMoneyArray;
    // An index outside the option array, for example 3 with three options, is ignored, and the
    // label keeps the previous amount.
    if (index < 0 || index >= amounts.size()) return;
    targetMoney_ = JsonValue::describe(amounts.at(index).toObject().value("value"));
    moneyLabel_->setText(QStringLiteral("￥%1").arg(targetMoney_));
}
