// The chat room's satisfaction survey: its options asked of the service, the survey rows
// given them, and the prompt that submits a choice.
#include <utility>

#include "chat/KFChatRoomViewController.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/BoundTo.h"

// One request at a time: the survey rows, the prompts and a connection back all ask while
// the options are untold.
void KFChatRoomViewController::getInvestigateData() {
    if (surveyAsked_) return;
    surveyAsked_ = true;
    ChatKit::sharedInstance()->surveyOptions(
        boundToGuiThread(this,
                         [this](const QList<QVariantMap>& list) { surveyOptionsLoaded(list); }),
        // Options the service did not tell (no connection, or an answer later than the kit
        // waits) are asked for again when the survey is next wanted; a refusal offers none.
        boundToGuiThread(this, [this](const QString& reason) {
            const bool untold = ChatKit::isUnreachable(reason) || reason == ChatKit::kNoAnswer;
            surveyOptionsLoaded(untold ? std::nullopt
                                       : std::optional<QList<QVariantMap>>(QList<QVariantMap>()));
        }));
}

void KFChatRoomViewController::surveyOptionsLoaded(
    const std::optional<QList<QVariantMap>>& options) {
    surveyAsked_ = false;
    // Stars chosen among other options choose nothing among these.
    if (options != investigateArray_) surveyChoices_->clear();
    investigateArray_ = options;
    if (chatTableView_)
        for (TableCell* cell : chatTableView_->visibleCells())
            if (auto* survey = qobject_cast<KFChatRoomInvestigateCell*>(cell))
                survey->setInvestigateArray(investigateArray_);
    // A prompt opened while the options were asked for shows what came, on the room only.
    const std::optional<bool> sheet = std::exchange(promptWaiting_, std::nullopt);
    if (sheet && isOnScreen()) showSurveyPrompt(*sheet);
}

// A prompt opened while the options are untold waits for them.
void KFChatRoomViewController::openSurveyPrompt(bool sheet) {
    if (investigateArray_) return showSurveyPrompt(sheet);
    promptWaiting_ = sheet;
    getInvestigateData();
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
    openSurveyPrompt(false);
}

void KFChatRoomViewController::customInvestigate() {
    if (isOnScreen()) openSurveyPrompt(true);
}
