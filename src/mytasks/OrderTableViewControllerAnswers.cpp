// The answers of the work-order form: typed texts, dates and choices, the checks before
// submitting, the submission and what follows it.
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "kits/AnalyticsKit.h"
#include "market/LocationTool.h"
#include "mytasks/ItemModel.h"
#include "mytasks/Multiselect.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/ViewStyle.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Clock.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/EmjoCheckTool.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/QWDatePicker.h"
#include "services/RegularTool.h"
#include "services/VTAlertView.h"
#include "services/VTNetworkingTool.h"

namespace {
const QString kDateAndTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The widget types whose view offers an input; only these can be asked to hold an answer.
bool hasInput(const QString& type) {
    static const QStringList types{"txtline", "txtnum", "txtmulti", "ddldown", "txtdate", "img"};
    return types.contains(type);
}

}  // namespace

// Drop-downs are skipped because setSelectResult owns their keys: a text written here would
// overwrite the id list under the widget's id. A widget with an empty id has no key to store an
// answer under.
void OrderTableViewController::setValue(const QString& text, const WidgetModel& widget) {
    if (widget.type == "ddldown" || widget.WidgetID.isEmpty()) return;
    infoDic_.insert(widget.WidgetID, text);
}

// Forwards the widget view's request to the shared picker.
void OrderTableViewController::needToSetDateForLabel(
    QLabel* label, bool isHaveDate, qint64 type, const std::shared_ptr<WidgetModel>& widgetInfo) {
    showDatePicker(label, isHaveDate, type, widgetInfo);
}

// Creates the picker once, lazily, and reuses it on later calls. Each call installs a new result
// callback, so only the label and widget of the latest request receive the commit.
void OrderTableViewController::showDatePicker(QLabel* label, bool isHaveDate, qint64 type,
                                              const std::shared_ptr<WidgetModel>& widgetInfo) {
    if (!datePicker_) {
        datePicker_ = new QWDatePicker(view());
        datePicker_->resize(view()->width() - 40, 200);
        datePicker_->appearance().setRadius(5);
    }
    // Type 1 means date and time, shown in picker mode 2. Any other type is date only, in mode 1.
    // The same format both parses the label and writes the result back, so a value round-trips
    // unchanged.
    const QString format = type == 1 ? kDateAndTimeFormat : kDateFormat;
    // A label still showing placeholder text, or any text that does not match the format, parses
    // to an invalid date, and the picker then starts at the current time.
    QDateTime current = isHaveDate ? QDateTime::fromString(label->text(), format) : QDateTime();
    if (!current.isValid()) current = Clock::now();
    datePicker_->appearance().setCurrentDate(current);
    datePicker_->appearance().setDatePickerMode(type == 1 ? 2 : 1);
    // Held as a QPointer so that a commit arriving after the label is destroyed changes nothing.
    const QPointer<QLabel> target(label);
    datePicker_->appearance().setResultCallBack(boundTo(
        this, [this, target, format, widgetInfo](QWDatePicker*, const QDateTime& date, qint64 tag) {
            // Only the commit tag writes. Any other tag leaves both the label and the stored
            // answer as they were.
            if (!target || tag != QWDatePickerAppearance::kCommitTag) return;
            const QString text = date.toString(format);
            target->setText(text);
            viewStyle::setTextColor(target, colorHex::colorWithHexString(look::kStrongText));
            setValue(text, *widgetInfo);
        }));
    datePicker_->show();
}

// Builds the option titles in item order, so a picker index maps directly to a position in
// model->items.
void OrderTableViewController::needToShowItems(const std::shared_ptr<WidgetModel>& model,
                                               QLabel* displayLabel, bool isMultiselect,
                                               const QList<qint64>& currentIndex) {
    QStringList titles;
    for (const auto& item : model->items)
        titles << ItemModel::itemModelWithDictionary(item.toObject()).text;
    // The previous popup is deleted before a new one is made, so at most one is open. When none
    // exists, the pointer is null and the delete does nothing.
    delete multiselect_.data();
    multiselect_ = new Multiselect(QRect(0, 0, view()->width() - 80, 200), titles, isMultiselect,
                                   currentIndex, view());
    multiselect_->appearance().setRadius(5);
    const QPointer<QLabel> label(displayLabel);
    multiselect_->appearance().setMultiselectCallBack(boundTo(this, [this, label, model](
                                                                        QList<qint64>& chosen,
                                                                        qint64 tag) {
        // The multiselect reports its commit with the date picker's commit tag.
        if (!label || tag != QWDatePickerAppearance::kCommitTag) return;
        // Indexes outside the options are dropped before anything reads them.
        QList<qint64> indexes;
        for (qint64 index : chosen)
            if (index >= 0 && index < model->items.size()) indexes << index;
        // n is the number of lines the label will show; it sets the widget's new height below.
        qsizetype n = indexes.size();
        QString display;
        if (n > 0) {
            QStringList texts;
            for (qint64 index : indexes)
                texts << ItemModel::itemModelWithDictionary(model->items.at(index).toObject()).text;
            display = texts.join('\n');
            // The widget whose id matches the money model's payCrlId is the charge choice. It is
            // drawn in the brand colour, and its first chosen option recomputes the amount to
            // collect.
            const bool pays = moneyModel_ && model->WidgetID == moneyModel_->payCrlId;
            viewStyle::setTextColor(
                label, colorHex::colorWithHexString(pays ? look::kBrandOrange : look::kStrongText));
            if (pays) needToRefreshMoneyLabelWithIndex(indexes.first());
        } else {
            display = model->text1;
            viewStyle::setTextColor(label, colorHex::colorWithHexString(look::kLightGreyText));
            // With nothing chosen, the placeholder text1 is shown, and it still takes one line of
            // height.
            n = 1;
        }
        // Runs with an empty list too, which stores empty strings and so clears an earlier answer.
        setSelectResult(indexes, *model);
        label->setText(display);
        // The label sits in a button whose parent is the WidgetView. If the views are nested any
        // other way, the relayout is skipped, but the answer is already stored.
        QWidget* button = label->parentWidget();
        auto* widgetView = button ? qobject_cast<WidgetView*>(button->parentWidget()) : nullptr;
        if (!widgetView) return;
        // Thirty points per line plus 20. Three choices give 110; none gives 50.
        relayoutAfter(widgetView, static_cast<int>(n) * 30 + 20, false);
        widgetView->changDetailLabelWith(indexes);
    }));
    multiselect_->show();
}

// Stores two keys. "<id>@value" holds the chosen texts joined by commas, and "<id>" holds their
// item ids. Indexes {1,0} over items A (id 11) and B (id 12) give "B,A" and "12,11", in the order
// the indexes come.
void OrderTableViewController::setSelectResult(const QList<qint64>& indexes,
                                               const WidgetModel& widget) {
    if (widget.type != "ddldown" || widget.WidgetID.isEmpty()) return;
    QStringList texts;
    QStringList ids;
    for (qint64 index : indexes) {
        if (index < 0 || index >= widget.items.size()) continue;
        const ItemModel item =
            ItemModel::itemModelWithDictionary(widget.items.at(index).toObject());
        texts << item.text;
        ids << item.itemID;
    }
    infoDic_.insert(widget.WidgetID + "@value", texts.join(','));
    infoDic_.insert(widget.WidgetID, ids.join(','));
}

void OrderTableViewController::bottomBtnClick() {
    didTouchOutTextField();
    if (!verifyIsNull() || !verifyInfoFormat()) return;
    // The placeholder is stored in auditStandard_, so the success screen is shown the same text.
    if (auditStandard_.isEmpty()) auditStandard_ = QStringLiteral("无审核标准");
    auto* alert = new VTAlertView(QStringLiteral("提交前请认真阅读审核标准"), auditStandard_, 0, 0,
                                  view(), {QStringLiteral("返回修改"), QStringLiteral("确认提交")});
    alert->setButtonColor(colorHex::colorWithHexString(look::kBodyText), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 1);
    // Index 1 is the second button, "确认提交". Index 0 only closes the alert, leaving the form open
    // for changes.
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        if (index == 1) uploadNewOrder();
    }));
}

// A widget with isnull set must be answered. The loop stops at the first empty one in form order,
// so only one error is shown at a time.
bool OrderTableViewController::verifyIsNull() const {
    for (const std::shared_ptr<WidgetModel>& widget : widgetArray_) {
        // Widgets without an input control can never be given an answer, so they never
        // hold the submission back.
        if (!widget->isnull || !hasInput(widget->type) || widget->WidgetID.isEmpty()) continue;
        // A missing key, or a value that is not a string, reads as empty and counts as unanswered.
        // For a drop-down this checks the id list written by setSelectResult.
        if (infoDic_.value(widget->WidgetID).toString().isEmpty()) {
            HUDTool::showErrorOnTheWindow(QStringLiteral("%1不能为空").arg(widget->title1), 1.0);
            return false;
        }
    }
    return true;
}

// Checks only string answers, stops at the first failure, and tests emoji before the verifyType
// rules. An answer with both emoji and a bad phone number is reported for the emoji.
bool OrderTableViewController::verifyInfoFormat() const {
    for (const std::shared_ptr<WidgetModel>& widget : widgetArray_) {
        // "lblwt" widgets carry no answer to check.
        if (widget->type == "lblwt" || widget->WidgetID.isEmpty()) continue;
        const QJsonValue value = infoDic_.value(widget->WidgetID);
        if (!value.isString()) continue;
        const QString answer = value.toString();
        if (answer.isEmpty() && !widget->isnull) continue;
        QString message;
        if (EmjoCheckTool::stringContainsEmoji(answer))
            message = QStringLiteral("输入内容不能包含表情符号！");
        else if (widget->verifyType == "1" && !RegularTool::checkTelephoneNumber(answer))
            message = QStringLiteral("手机号格式不正确");
        else if (widget->verifyType == "2" && !RegularTool::verifyIDCardNumber(answer))
            message = QStringLiteral("身份证号不正确");
        else if (widget->verifyType == "3" && !RegularTool::checkEmailStr(answer))
            message = QStringLiteral("邮箱格式不正确");
        if (!message.isEmpty()) {
            HUDTool::showErrorOnTheWindow(message, 1.0);
            return false;
        }
    }
    return true;
}

void OrderTableViewController::uploadNewOrder() {
    AnalyticsKit::event(QStringLiteral("click_submit"));
    // An empty result means the location alert has been shown instead; nothing is sent.
    const std::optional<QJsonObject> parameters = jsonForUpload();
    if (!parameters) return;
    // The submission is not cancelled when the form goes: an accepted one still drops the
    // case's drafts, and a refusal or a failure is still told; the result screen is the form's.
    const QString orderID = case_.orderID;
    const QString uniqueTitle = sepcialTitle_;
    api_.post("Case/subCase", *parameters)
        .overlay()
        .detached()
        .refusalSeconds(1.5)
        .refusalTextFor([uniqueTitle](const QJsonObject& answer) {
            // A payload of "2" means the unique field's value was already submitted. It is named
            // only when the form has such a field; otherwise the server's own message is shown.
            if (JsonValue::describe(Envelope::payload(answer)) == "2" && !uniqueTitle.isEmpty())
                return QStringLiteral("%1已被提交，请修改后重试").arg(uniqueTitle);
            return Envelope::message(answer);
        })
        .doneEvenIfGone([orderID](const QJsonObject&) { deletLocalData(orderID); })
        .done([this](const QJsonObject&) { submitSucceeded(); })
        .failEvenIfGone(
            [] { HUDTool::showErrorOnTheWindow(QStringLiteral("连接服务器失败！请重试"), 1.5); });
}

// Builds the body of "Case/subCase". It also writes "paymoney" into infoDic_ before the location
// check, so that key stays in the answers even when the attempt stops for want of a position.
std::optional<QJsonObject> OrderTableViewController::jsonForUpload() {
    QString feeValue = infoDic_.value(chargItemID_).toString();
    // With no charge item, or no answer for it, the fee is sent as "0".
    if (chargItemID_.isEmpty() || feeValue.isEmpty()) feeValue = QStringLiteral("0");
    const QString specialValue =
        specialKey_.isEmpty() ? QString() : infoDic_.value(specialKey_).toString();
    const QString cityID = storedText(StoredKey::kCityID);
    if (moneyModel_) infoDic_.insert("paymoney", targetMoney_);

    // A position of "0" is what the location service stores when it has no fix.
    const QString latitude = storedText(StoredKey::kLatitude);
    const QString longitude = storedText(StoredKey::kLongitude);
    const auto noFix = [](const QString& value) { return value.isEmpty() || value == "0"; };
    // Positioning must be switched on, and both coordinates must hold a real fix; otherwise the
    // worker is sent to the settings.
    if (!LocationTool::isOpenPositioning() || noFix(latitude) || noFix(longitude)) {
        showLocationAlert(
            QStringLiteral("尚未查询到您的位置信息，请在【设置】中打开Tavik定位服务"));
        return std::nullopt;
    }
    // cityCode and nid are sent as integers, and the answers go as one serialized string under
    // caseJson. isDealAgain is 1 for a case sent back for changes and 2 for a first submission.
    return QJsonObject{{"instanceId", case_.orderID},
                       {"cityCode", JsonValue::integerValue(cityID)},
                       {"caseJson", VTNetworkingTool::dictionaryToJson(infoDic_)},
                       {"feeValue", feeValue},
                       {"specialValue", specialValue},
                       {"nid", JsonValue::integerValue(case_.nid)},
                       {"longitude", longitude},
                       {"latitude", latitude},
                       {"address", storedText(StoredKey::kAddress)},
                       {"pid", case_.pid},
                       {"cpId", case_.cpid},
                       {"userId", storedInteger(StoredKey::kUserID)},
                       {"isDealAgain", isDealAgain_ ? 1 : 2}};
}

// The system alert that sends the worker to the app's settings.
void OrderTableViewController::showLocationAlert(const QString& message) {
    // Cancel only closes the alert; the form stays as it was.
    auto* alert = new AlertController(QStringLiteral("提示"), message);
    alert->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("去【设置】"), AlertController::ActionStyle::Default,
                     [](int, const QString&) {
                         // Opens the system settings page of the app.
                         Application::shared().openURL(QUrl(Application::kOpenSettingsURLString));
                     });
    alert->show();
}

// The case went to review: its draft goes, and the worker returns to the root of the stack
// as from the submission screen's close button, with the my-tasks list told to reload.
void OrderTableViewController::submitSucceeded() {
    // The answers are the case's own on the back end now: none is left unsent.
    oldBussinessDic_.reset();
    // The result screen gets the case, the audit standard and the answers as they were sent.
    auto* result = new SubmitSuccessViewController();
    result->setCase(case_);
    result->setAuditStandard(auditStandard_);
    result->setCaseJson(VTNetworkingTool::dictionaryToJson(infoDic_));
    // Both callbacks are bound to this form, which presents the result screen and stays beneath
    // it.
    result->setColseCallBack(boundTo(this, [this] { colseCallBack(); }));
    result->setOnceMoreCallBack(
        boundTo(this, [this](const QString& instanceId) { onceMoreCallBack(instanceId); }));
    presentViewController(result, true);
}

// Builds a fresh form for the case "再干一单" grabbed. It is marked as a one-more form, so leaving it
// returns to the root of the stack.
void OrderTableViewController::onceMoreCallBack(const QString& instanceId) {
    auto* form = new OrderTableViewController();
    form->setCase(case_.onceMore(instanceId));
    form->setIsOneMore(true);
    form->setAuditStandard(auditStandard_);
    form->setHidesBottomBarWhenPushed(true);
    // The task list is told to reload before the new form is pushed, since the grab added a case
    // to it.
    NotificationCenter::defaultCenter().post(NotificationName::kMissionRefreshNoti, true);
    pushOrDelete(form);
}

// Goes back to the root of the navigation stack, then tells the my-tasks list to reload so the
// submitted case shows its new state.
void OrderTableViewController::colseCallBack() {
    NavigationController* navigation = navigationController();
    if (navigation) navigation->popToRootViewController(true);
    NotificationCenter::defaultCenter().post(NotificationName::kMissionRefreshNoti, true);
}
