#pragma once
#include <QLabel>
#include <QPointer>

#include "platform/GrowingTextView.h"
#include "platform/ScrollView.h"
#include "registration/WizardStepViewController.h"

// What the employer wants to have done ("我想要做:"), as free text in an input that grows to
// four lines; the question and the input row scroll up as the input grows and as the
// keyboard opens, as far as keeps the row above "下一步" riding on the keyboard and no
// further. Any text of at least one character is sent as typed and leads to the service
// regions.
class ToDoViewController : public WizardStepViewController {
    Q_OBJECT
public:
    explicit ToDoViewController(QObject* parent = nullptr);

    QString stepTitle() const override { return "我是雇主"; }
    double progressFraction() const override { return 9.0 / 10.0; }
    void setUI() override;
    ViewController* makeNextStep() override;

    GrowingTextView* textView() const { return textView_; }
    QWidget* putView() const { return putView_; }
    ScrollView* scrollView() const { return scrollView_; }
    QLabel* holderLabel() const { return holderLabel_; }
    QLabel* doSomething() const { return doSomething_; }
    int offsetheight() const { return offsetheight_; }

    void nextStep();

protected:
    bool hasUsableAnswer() const override;
    void keyboardWillShow(const Notification& notification) override;
    void keyboardWillHide(const Notification& notification) override;

private:
    void textfieldChange();
    void heightChanged(int height);
    // How far the content moves up to keep the input row in sight over the keyboard.
    int rowOffset() const;

    QPointer<GrowingTextView> textView_;
    QPointer<QWidget> putView_;
    QPointer<ScrollView> scrollView_;
    QPointer<QLabel> holderLabel_;
    QPointer<QLabel> doSomething_;
    int offsetheight_ = 0;
    // The height of the open keyboard that "下一步" rides on; 0 while it is down.
    int keyboardHeight_ = 0;
};
