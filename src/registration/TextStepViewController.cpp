#include "registration/TextStepViewController.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/JsonValue.h"
#include "platform/Screen.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/VTNetworkingTool.h"

TextStepViewController::TextStepViewController(QObject* parent)
    : WizardStepViewController(parent) {}

void TextStepViewController::setUI() {
    creatContentBackground();
    WizardStepViewController::setUI();
    QLabel* question = creatQuestionLabel(questionText(), questionTop());
    QWidget* row = creatAnswerRow(question->geometry().bottom() + 1 + lineGap());
    auto* field = new QLineEdit(view());
    field->setObjectName("nameField");
    field->setGeometry(fieldInset(), row->y(), Screen::width() - 2 * fieldInset(), 50);
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(placeholder());
    field->setClearButtonEnabled(true);
    field->setFrame(false);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setStyleSheet("QLineEdit { background: #FFFFFF; color: #545454; border: none; }");
    field->show();
    nameField_ = field;
    connect(field, &QLineEdit::textChanged, this, [this] { textfieldChange(); });
    creatNextButton("下一步", [this] { nextStep(); });
    observeKeyboard();
    bringProgressToFront();
    focusOnEntry(field);
}

bool TextStepViewController::hasUsableAnswer() const {
    const qsizetype length = nameField_ ? nameField_->text().size() : 0;
    return length >= minimumLength() && length <= maximumLength();
}

void TextStepViewController::textfieldChange() {
    setNextButtonEnabled(hasUsableAnswer());
}

void TextStepViewController::nextStep() {
    if (checking_ || isSending() || !hasUsableAnswer()) return;
    nameField_->clearFocus();
    giveAnswer(nameField_->text());
}

void TextStepViewController::checkCompNameIfExist(const QString& name,
                                                  const std::function<void()>& free) {
    checking_ = true;
    setNextButtonInteractive(false);
    const QPointer<TextStepViewController> self(this);
    VTNetworkingTool::sharedInstance()->post(
        "Comp/checkCompName", {{"compName", name}}, false,
        [self, free](const QJsonObject& answer) {
            if (!self) return;
            self->checking_ = false;
            if (!Envelope::succeeded(answer)) {
                self->nextButtonFollowsInput();
                HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
            } else if (JsonValue::describe(Envelope::payload(answer)) == "1") {
                free();
            } else {
                self->nextButtonFollowsInput();
                HUDTool::showErrorOnTheWindow("团队名称已存在,请重新输入", 1.0);
            }
        },
        [self] {
            if (!self) return;
            self->checking_ = false;
            self->nextButtonFollowsInput();
        });
}
