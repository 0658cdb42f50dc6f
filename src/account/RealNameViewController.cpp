/*
 * Configures the one-field editor for the real name under the key "authenticationName".
 */
#include "account/RealNameViewController.h"

RealNameViewController::RealNameViewController(QObject* parent)
    : OneFieldEditViewController({"真实姓名", "请输入您的真实姓名", "authenticationName",
                                  "姓名不能为空", "姓名不能包含表情符号"},
                                 parent) {}
