#pragma once
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>

#include "services/Sender.h"
#include "shell/RootViewController.h"

// The screen that edits one text value of the user's record: one field under the bar, a back
// button that leaves without saving and "保存", which checks the text (not empty, no emoji,
// and what a member adds), saves it under the member's key and, once the back end accepted
// it, pops the screen and hands the saved text to the save callback.
class OneFieldEditViewController : public RootViewController {
    Q_OBJECT
public:
    using SaveCallBack = std::function<void(const QString& text)>;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    QLineEdit* field() const { return field_; }
    // The save button's action.
    void save();

protected:
    struct Texts {
        QString barTitle;
        QString placeholder;
        // The key of "User/updateDetailUsrMsg".
        QString key;
        QString emptyMessage;
        QString emojiMessage;
    };
    OneFieldEditViewController(Texts texts, QObject* parent);

    // The current value, read once when the view loads.
    QString value_;
    SaveCallBack saveCallBack_;

    // A member's own check after the empty and emoji checks: the message of a refusal, or
    // an empty text.
    virtual QString refusal(const QString& text) const;
    // The text sent and handed back; as typed unless a member says otherwise.
    virtual QString textToSend(const QString& text) const { return text; }

private:
    Texts texts_;
    QPointer<QLineEdit> field_;
    Sender api_;
};
