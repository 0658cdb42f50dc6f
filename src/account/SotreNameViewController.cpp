/*
 * Builds the store-name editor by handing its titles, field key and error texts to the shared
 * one-field editor.
 */
#include "account/SotreNameViewController.h"

SotreNameViewController::SotreNameViewController(QObject* parent)
    : OneFieldEditViewController({"门店名称", "请输入您的门店名称", "storeName", "保存内容不能为空",
                                  "门店名称不能包含表情符号"},
                                 parent) {}
