/*
 * Shows the sex question of a registration step as two tappable cards and sends the chosen answer.
 * The question's wording depends on the branch ID(). Tapping a card calls nextStep with the card's
 * tag, which stores "0" or "1" in the identity model and sends it as "sex". makeNextStep then
 * picks the following screen by branch.
 */
#include "registration/SexViewController.h"

#include <QLabel>

#include "platform/Screen.h"
#include "registration/AgeViewController.h"
#include "registration/ChoiceCardView.h"
#include "registration/CompanyNameViewController.h"
#include "shell/IdentityModel.h"

namespace {
QString sexQuestionFor(qint32 id) {
    // Branches 0 and 1 have their own wording; every other ID gets the third.
    switch (id) {
        case 0:
            return "因为有些业务需要限定男女,请告诉我您的性别?";
        case 1:
            return "为了更好地证明团队的真实性,请告诉我您的性别?";
        default:
            return "为了避免联系您出现的误会,请告诉我您的性别?";
    }
}
}  // namespace

void SexViewController::setUI() {
    WizardStepViewController::setUI();
    QLabel* question = creatQuestionLabel(sexQuestionFor(ID()), 100);
    question->setFixedWidth(260);
    question->adjustSize();
    question->move((Screen::width() - 260) / 2, 100);
    const ChoiceCardView::Look look{.icon = QString(),
                                    .iconSide = 78,
                                    .iconLeft = 15,
                                    .textLeft = 15,
                                    .arrowSide = 27,
                                    .arrowRight = 25,
                                    .cornerRadius = 4};
    // Cards start 32 below the question; bottom() is the last pixel row, hence the + 1. Each card
    // is 110 high with a 20 gap, so a question ending at row 149 puts the cards at 182 and 312.
    int top = question->geometry().bottom() + 1 + 32;
    struct Choice {
        int tag;
        const char* icon;
        const char* text;
    };
    for (const Choice& choice :
         {Choice{1001, "male", "我是帅气的男士"}, Choice{1002, "female", "我是漂亮的女士"}}) {
        ChoiceCardView::Look cardLook = look;
        cardLook.icon = choice.icon;
        const int tag = choice.tag;
        auto* card =
            new ChoiceCardView(view(), tag, choice.text, cardLook, [this, tag] { nextStep(tag); });
        card->setGeometry(15, top, Screen::width() - 30, 110);
        card->show();
        top += 110 + 20;
    }
    bringProgressToFront();
}

void SexViewController::nextStep(int tag) {
    // A tap while an answer is still being sent is ignored.
    if (isSending()) return;
    identityModel()->setSex(tag == 1001 ? "0" : "1");
    callUpdateIdentityInfo("sex", identityModel()->sex());
}

ViewController* SexViewController::makeNextStep() {
    if (ID() == 2) return new CompanyNameViewController();
    return new AgeViewController();
}
