/*
 * The editor for the user's sex over CheckListEditViewController. sexString_ holds the value, and
 * the overrides give the base class the row to check and the key "sex". The same text serves as
 * both the value sent and the saved text.
 */
#pragma once
#include "account/CheckListEditViewController.h"

// Edits the user's sex: "男" ("0") or "女" ("1"); saved under "sex" as text.
class SexChooseViewController : public CheckListEditViewController {
    Q_OBJECT
public:
    explicit SexChooseViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QString sexString() const { return sexString_; }
    void setSexString(const QString& sex) { sexString_ = sex; }
    // Stores the callback in the base class's saveCallBack_.
    void setSexSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }

protected:
    int checkedRow() const override;
    void chooseRow(int row) override;
    QString key() const override { return "sex"; }
    QJsonValue valueToSend() const override { return sexString_; }
    QString savedText() const override { return sexString_; }

private:
    QString sexString_;
};
