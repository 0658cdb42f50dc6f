/*
 * Lays out the one-line text steps on the shared wizard frame and runs their name check. setUI
 * adds the question, the answer row and the text field, and wires edits and "下一步". Each edit
 * re-tests the length rule to colour the button. nextStep hands the text to the subclass's
 * giveAnswer, and checkCompNameIfExist holds the button with checking_ until an answer, a refusal
 * or a failure comes.
 */
#include "registration/TextStepViewController.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/CentredTextField.h"
#include "platform/ClearButtonWhileEditing.h"
#include "platform/JsonValue.h"
#include "platform/NavigationStack.h"
#include "platform/Screen.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/Look.h"

namespace {
// Whether the name check's accepted answer says the name is free ("retObj" "1").
bool nameIsFree(const QJsonObject& answer) {
    // The payload's text form must be exactly "1"; any other text counts as a taken name.
    return JsonValue::describe(Envelope::payload(answer)) == "1";
}
}  // namespace

TextStepViewController::TextStepViewController(QObject* parent)
    : WizardStepViewController(parent) {}

void TextStepViewController::setUI() {
    creatContentBackground();
    WizardStepViewController::setUI();
    QLabel* question = creatQuestionLabel(questionText(), questionTop());
    // bottom() is the question's last pixel row, so +1 is the row under it: a question at 100 that
    // is 40 high, with a gap of 32, puts the upper line at 172.
    QWidget* row = creatAnswerRow(question->geometry().bottom() + 1 + lineGap());
    auto* field = new CentredTextField(view());
    field->setObjectName("nameField");
    // With inset 15 on a 320-wide screen the field sits at x 15 and is 290 wide.
    field->setGeometry(fieldInset(), row->y(), Screen::width() - 2 * fieldInset(), 50);
    field->setPlaceholderText(placeholder());
    showClearButtonWhileEditing(field);
    field->setFrame(false);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: none; }")
                             .arg(look::kWhite)
                             .arg(look::kBodyText));
    field->show();
    nameField_ = field;
    connect(field, &QLineEdit::textChanged, this, [this] { textfieldChange(); });
    creatNextButton("下一步", [this] { nextStep(); });
    observeKeyboard();
    bringProgressToFront();
    focusOnEntry(field);
}

bool TextStepViewController::hasUsableAnswer() const {
    // A field not yet made or already gone counts as length 0. size() counts UTF-16 units, so
    // "团队名" is 3 and an emoji outside the basic plane is 2.
    const qsizetype length = nameField_ ? nameField_->text().size() : 0;
    return length >= minimumLength() && length <= maximumLength();
}

void TextStepViewController::textfieldChange() {
    setNextButtonEnabled(hasUsableAnswer());
}

void TextStepViewController::nextStep() {
    // The button's own handler tests sending and the length but not checking_, so this keeps a
    // second name check from starting while one is out.
    if (checking_ || isSending() || !hasUsableAnswer()) return;
    nameField_->clearFocus();
    giveAnswer(nameField_->text());
}

void TextStepViewController::checkCompNameIfExist(const QString& name,
                                                  const std::function<void()>& free) {
    checking_ = true;
    // Taps stop but the colour stays, until one of the outcomes below hands the button back to the
    // length rule.
    setNextButtonInteractive(false);
    // What the check says of the name is told also after the user went back; going on with
    // it is the step's.
    api_.post("Comp/checkCompName", {{"compName", name}})
        .detached()
        .doneEvenIfGone([](const QJsonObject& answer) {
            if (!nameIsFree(answer))
                HUDTool::showErrorOnTheWindow("团队名称已存在,请重新输入", 1.0);
        })
        .done([this, free](const QJsonObject& answer) {
            checking_ = false;
            // A step the user went back from goes no further with the name.
            if (!isOnNavigationStack(this)) return;
            if (nameIsFree(answer))
                free();
            else
                nextButtonFollowsInput();
        })
        .refused([this](const QJsonObject&) {
            checking_ = false;
            nextButtonFollowsInput();
        })
        .fail([this] {
            checking_ = false;
            nextButtonFollowsInput();
        });
}
