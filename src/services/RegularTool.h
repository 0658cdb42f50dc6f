#pragma once
#include <QString>
#include <optional>

// Pattern checks of what users type; each answers whether the whole text passes.
class RegularTool {
public:
    // Mobile numbers: one or more 1s, one or more of 3, 4, 5, 7 and 8, then nine digits.
    static bool checkTelephoneNumber(const QString& text);
    // 15 or 18 characters, all digits but the last, which may also be x or X.
    static bool checkIdentityCard(const QString& text);
    static bool checkEmailStr(const QString& text);
    // The full check of an 18-character identity-card number (blanks around it trimmed):
    // area code, a real date from 1900 to 2099 and the GB 11643 check character.
    static bool verifyIDCardNumber(const QString& text);
    // The number that a text of 1 to 18 decimal digits, and nothing else, names (the ids of
    // users, teams and records); none for any other text.
    static std::optional<qint64> decimalId(const QString& text);
};
