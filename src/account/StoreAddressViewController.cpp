/*
 * Builds the store-address editor by handing its titles, field key "storeAddress" and error texts
 * to the shared one-field editor.
 */
#include "account/StoreAddressViewController.h"

StoreAddressViewController::StoreAddressViewController(QObject* parent)
    : OneFieldEditViewController({"门店地址", "请输入您的门店地址", "storeAddress",
                                  "保存内容不能为空", "门店地址不能包含表情符号"},
                                 parent) {}
