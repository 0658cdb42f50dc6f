/*
 * Declares the store-address editor: a one-field editor whose value and save callback are reached
 * through address-specific accessors over the base's shared fields.
 */
#pragma once
#include "account/OneFieldEditViewController.h"

// Edits the store's address ("storeAddress").
class StoreAddressViewController : public OneFieldEditViewController {
    Q_OBJECT
public:
    explicit StoreAddressViewController(QObject* parent = nullptr);

    QString address() const { return value_; }
    void setAddress(const QString& value) { value_ = value; }
    void setAddressSaveCallBack(SaveCallBack callBack) { saveCallBack_ = std::move(callBack); }
};
