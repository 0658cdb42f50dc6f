/*
 * Adapts the one-field editor to the name. Callers set the name before the view loads, and the
 * callback receives the saved text once the back end accepts it.
 */
#pragma once
#include "account/OneFieldEditViewController.h"

// Edits the user's name ("usrName").
class NameViewController : public OneFieldEditViewController {
    Q_OBJECT
public:
    explicit NameViewController(QObject* parent = nullptr);

    QString name() const { return value_; }
    void setName(const QString& value) { value_ = value; }
    void setNameSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }
};
