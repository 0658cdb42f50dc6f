/*
 * Asks the individual worker when they take tasks with three tappable cards below a question, and
 * stores the answer in the shared IdentityModel. A tap goes to nextStep, which turns the card's
 * tag into the workTime value and sends it through the base step; makeNextStep supplies the region
 * screen that follows.
 */
#include "registration/JobTimeViewController.h"

#include <QLabel>

#include "platform/Screen.h"
#include "registration/ChoiceCardView.h"
#include "registration/ChoseRegionViewController.h"
#include "shell/IdentityModel.h"

void JobTimeViewController::setUI() {
    WizardStepViewController::setUI();
    QLabel* question =
        creatQuestionLabel("为了避免打扰到您现有的工作,请告诉我您接收任务的时间?", 110);
    const ChoiceCardView::Look look{.icon = QString(),
                                    .iconSide = 0,
                                    .iconLeft = 0,
                                    .textLeft = 30,
                                    .arrowSide = 32,
                                    .arrowRight = 29,
                                    .cornerRadius = 2};
    const int height = isCompact() ? 80 : 90;
    // QRect::bottom is one less than top plus height, so adding 1 gives the line just below the
    // question, followed by a 34-point gap.
    int top = question->geometry().bottom() + 1 + 34;
    const QList<std::pair<int, const char*>> answers{
        {1001, "全天随时可接"}, {1002, "周末节假日可接"}, {1003, "时间不定"}};
    for (const auto& [tag, text] : answers) {
        const int cardTag = tag;
        auto* card =
            new ChoiceCardView(view(), tag, text, look, [this, cardTag] { nextStep(cardTag); });
        card->setGeometry(15, top, Screen::width() - 30, height);
        card->show();
        // Cards are stacked 10 apart; with compact 80-high cards, the tops are t, t+90 and t+180.
        top += height + 10;
    }
    // Called last so that the progress bar is drawn over the cards just added.
    bringProgressToFront();
}

void JobTimeViewController::nextStep(int tag) {
    if (isSending() || tag < 1001 || tag > 1003) return;
    // Tag 1001 gives "1", 1002 gives "2" and 1003 gives "3".
    identityModel()->setWorkTime(QString::number(tag - 1000));
    callUpdateIdentityInfo("workTime", identityModel()->workTime());
}

ViewController* JobTimeViewController::makeNextStep() {
    return new ChoseRegionViewController();
}
