/*
 * Validates a candidate password against fixed rules in a fixed order and reports only the first
 * rule it breaks, through the callback.
 */
#include "account/PasswordCheckTool.h"

#include "services/EmjoCheckTool.h"

namespace {
constexpr int kMinimumLength = 6;
constexpr int kMaximumPasswordLength = 12;
}  // namespace

void PasswordCheckTool::checkPasswordIsRight(const QString& password,
                                             const ResultCallBack& resultCallBack) {
    if (!resultCallBack) return;
    // Order matters: "   " gets the space message rather than the empty one.
    if (password.contains(QChar(u' '))) {
        resultCallBack("密码不能包含空格", false);
    } else if (EmjoCheckTool::stringContainsEmoji(password)) {
        resultCallBack("密码不能包含表情符号", false);
    } else if (password.isEmpty()) {
        resultCallBack("密码不能为空", false);
    } else if (password.size() < kMinimumLength || password.size() > kMaximumPasswordLength) {
        resultCallBack("密码长度为6~12位", false);
    } else {
        resultCallBack("", true);
    }
}
