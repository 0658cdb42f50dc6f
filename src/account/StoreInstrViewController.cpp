/*
 * Builds the store-trade editor by handing its titles, field key "storeIndustry" and error texts
 * to the shared one-field editor.
 */
#include "account/StoreInstrViewController.h"

StoreInstrViewController::StoreInstrViewController(QObject* parent)
    : OneFieldEditViewController({"门店行业", "请输入您的门店行业", "storeIndustry",
                                  "保存内容不能为空", "门店行业不能包含表情符号"},
                                 parent) {}
