#pragma once
#include "account/OneFieldEditViewController.h"

// Edits the identity-card number ("codeNbr"): only a valid resident identity number is saved,
// without the blanks around it.
class CDNumberViewController : public OneFieldEditViewController {
    Q_OBJECT
public:
    explicit CDNumberViewController(QObject* parent = nullptr);

    QString CDNum() const { return value_; }
    void setCDNum(const QString& value) { value_ = value; }
    void setNumberSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }

protected:
    QString refusal(const QString& text) const override;
    QString textToSend(const QString& text) const override { return text.trimmed(); }
};
