#pragma once
#include <QLabel>
#include <QPointer>
#include <functional>

#include "platform/DatePicker.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// Edits the user's date of birth on a date wheel that offers no day after today; the label
// shows the chosen date as "yyyy-MM-dd", which "保存" saves under "birth" and hands back.
class BirthdayViewController : public RootViewController {
    Q_OBJECT
public:
    using SaveCallBack = std::function<void(const QString& birth)>;

    explicit BirthdayViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QString currentBirthday() const { return currentBirthday_; }
    void setCurrentBirthday(const QString& birth) { currentBirthday_ = birth; }
    void setBirthSaveCallBack(SaveCallBack callBack) { birthSaveCallBack_ = std::move(callBack); }

    QLabel* infoLabel() const { return infoLabel_; }
    DatePicker* datePicker() const { return datePicker_; }
    // The save button's action.
    void saveBirthday();

private:
    void datePickerValueChanged();

    QString currentBirthday_;
    SaveCallBack birthSaveCallBack_;
    QPointer<QLabel> infoLabel_;
    QPointer<DatePicker> datePicker_;
    Sender api_;
};
