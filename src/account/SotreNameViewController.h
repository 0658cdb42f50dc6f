/*
 * Declares the store-name editor: a one-field editor whose value and save callback are reached
 * through name-specific accessors over the base's shared fields.
 */
#pragma once
#include "account/OneFieldEditViewController.h"

// Edits the store's name ("storeName").
class SotreNameViewController : public OneFieldEditViewController {
    Q_OBJECT
public:
    explicit SotreNameViewController(QObject* parent = nullptr);

    QString name() const { return value_; }
    void setName(const QString& value) { value_ = value; }
    void setNameSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }
};
