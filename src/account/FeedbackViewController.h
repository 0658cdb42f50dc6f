#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>

#include "platform/TextView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// The feedback screen ("意见反馈"): a free text that "提交" sends with "MobileBusi/AddFeedback"
// once it is neither empty nor holds an emoji; the screen closes when the back end took it.
class FeedbackViewController : public RootViewController {
    Q_OBJECT
public:
    explicit FeedbackViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    TextView* textView() const { return textView_; }
    QLabel* placeHolderLabel() const { return placeHolderLabel_; }
    // The "提交" button's action.
    void rightBarItemClick();

private:
    void setupCommonUI();
    void textViewDidChange();

    QPointer<TextView> textView_;
    QPointer<QLabel> placeHolderLabel_;
    Sender api_;
};
