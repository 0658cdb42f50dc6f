/*
 * Sets up the shared one-field editor for the identity-card number and refuses text RegularTool
 * rejects, with a format message.
 */
#include "account/CDNumberViewController.h"

#include "services/RegularTool.h"

CDNumberViewController::CDNumberViewController(QObject* parent)
    : OneFieldEditViewController({"身份证号", "请输入您的身份证号", "codeNbr", "身份证号不能为空",
                                  "身份证号不能包含表情符号"},
                                 parent) {}

QString CDNumberViewController::refusal(const QString& text) const {
    return RegularTool::verifyIDCardNumber(text) ? QString() : QString("输入身份证号格式不正确");
}
