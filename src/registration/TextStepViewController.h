#pragma once
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <limits>

#include "registration/WizardStepViewController.h"

// The one-line text steps of the wizard: the question over a white row with the text field
// between two grey lines and "下一步" at the bottom, riding on the keyboard. The button is
// usable while the text fits the step's length rule (counted in UTF-16 units). A step says
// its texts, offsets and rule and what "下一步" does with the text.
class TextStepViewController : public WizardStepViewController {
    Q_OBJECT
public:
    explicit TextStepViewController(QObject* parent = nullptr);

    void setUI() override;

    QLineEdit* nameField() const { return nameField_; }
    // Whether the name check runs now.
    bool isChecking() const { return checking_; }

protected:
    virtual QString questionText() const = 0;
    virtual QString placeholder() const = 0;
    // Top of the question and gap from its bottom to the upper line, after the screen height.
    virtual int questionTop() const = 0;
    virtual int lineGap() const = 0;
    // How far the field stands in from both edges.
    virtual int fieldInset() const { return 15; }
    // The least and greatest length that makes "下一步" usable.
    virtual int minimumLength() const { return 1; }
    virtual int maximumLength() const { return std::numeric_limits<int>::max(); }
    // "下一步" with the keyboard closed: the step gives its answer.
    virtual void giveAnswer(const QString& text) = 0;
    // The text's length keeps the step's rule.
    bool hasUsableAnswer() const override;

    // Asks "Comp/checkCompName" whether the name is free; `free` runs when the back end
    // says so ("retObj" "1"). A taken name, a refusal or a lost answer end the check with
    // the button usable again.
    void checkCompNameIfExist(const QString& name, const std::function<void()>& free);

private:
    void textfieldChange();
    void nextStep();

    QPointer<QLineEdit> nameField_;
    bool checking_ = false;
};
