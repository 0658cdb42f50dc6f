// The chat room's satisfaction survey: its options asked of the service, the survey rows
// given them, and the prompt that submits a choice.
#include "chat/KFChatRoomViewController.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/BoundTo.h"

void KFChatRoomViewController::getInvestigateData() {
    ChatKit::sharedInstance()->surveyOptions(
        boundToGuiThread(this,
                         [this](const QList<QVariantMap>& list) { surveyOptionsLoaded(list); }),
        // Options the service did not tell are asked for again when the connection is back;
        // a refusal offers none.
        boundToGuiThread(this, [this](const QString& reason) {
            const bool untold = ChatKit::isUnreachable(reason) || reason == ChatKit::kNoAnswer;
            surveyOptionsLoaded(untold ? std::nullopt
                                       : std::optional<QList<QVariantMap>>(QList<QVariantMap>()));
        }));
}

void KFChatRoomViewController::surveyOptionsLoaded(
    const std::optional<QList<QVariantMap>>& options) {
    investigateArray_ = options;
    if (!chatTableView_) return;
    for (TableCell* cell : chatTableView_->visibleCells())
        if (auto* survey = qobject_cast<KFChatRoomInvestigateCell*>(cell))
            survey->setInvestigateArray(investigateArray_);
}

void KFChatRoomViewController::showSurveyPrompt(bool sheet) {
    auto* alert = sheet ? new AlertController(QString(), QStringLiteral("满意度评价"),
                                              AlertController::Style::ActionSheet)
                        : new AlertController(QStringLiteral("评价"), QString());
    for (const QVariantMap& option : investigateArray()) {
        const QString name = option.value("name").toString();
        const QString value = option.value("value").toString();
        alert->addAction(name, AlertController::ActionStyle::Default,
                         [name, value](int, const QString&) {
                             ChatKit::sharedInstance()->submitSurvey(name, value, {}, {});
                         });
    }
    alert->addAction(QStringLiteral("取消"), sheet ? AlertController::ActionStyle::Destructive
                                                   : AlertController::ActionStyle::Cancel);
    alert->show();
}

void KFChatRoomViewController::evaluateBtnAction() {
    showSurveyPrompt(false);
}

void KFChatRoomViewController::customInvestigate() {
    if (isOnScreen()) showSurveyPrompt(true);
}
