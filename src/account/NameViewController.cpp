/*
 * Gives the one-field editor the name screen's bar title, placeholder, key and two refusal
 * messages.
 */
#include "account/NameViewController.h"

NameViewController::NameViewController(QObject* parent)
    : OneFieldEditViewController(
          {"姓名", "请输入您的姓名", "usrName", "姓名不能为空", "姓名不能包含表情符号"}, parent) {}
