/*
 * Declares the store-trade editor: a one-field editor whose value and save callback are reached
 * through its own accessors over the base's shared fields.
 */
#pragma once
#include "account/OneFieldEditViewController.h"

// Edits the store's trade ("storeIndustry").
class StoreInstrViewController : public OneFieldEditViewController {
    Q_OBJECT
public:
    explicit StoreInstrViewController(QObject* parent = nullptr);

    QString name() const { return value_; }
    void setName(const QString& value) { value_ = value; }
    void setInstrSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }
};
