#pragma once
#include "account/OneFieldEditViewController.h"

// Edits the name as on the identity card ("authenticationName").
class RealNameViewController : public OneFieldEditViewController {
    Q_OBJECT
public:
    explicit RealNameViewController(QObject* parent = nullptr);

    QString name() const { return value_; }
    void setName(const QString& value) { value_ = value; }
    void setNameSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }
};
