#pragma once
#include <QString>
#include <functional>

// The rule a new password must pass before it is sent: no plain space, no emoji, and 6 to
// 12 UTF-16 code units. It shows nothing and keeps no state.
class PasswordCheckTool {
public:
    // Gets the text to show (empty when the password is accepted) and whether it is.
    using ResultCallBack = std::function<void(const QString& message, bool isRight)>;

    // Calls `resultCallBack` once, before returning, with the first rule the password
    // breaks; a null password counts as empty. Without a callback it does nothing.
    static void checkPasswordIsRight(const QString& password, const ResultCallBack& resultCallBack);
};
