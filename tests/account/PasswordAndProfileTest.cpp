/*
 * Checks three helpers with table-driven cases: the password rule checker, which reports through a
 * callback; the profile model built from a JSON answer; and the two-decimal money text. The check
 * helper gathers the callback's arguments into a Verdict, so each case can assert that the
 * callback fired exactly once with the expected message and flag.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "account/PasswordCheckTool.h"
#include "account/PersonalModel.h"
#include "services/MoneyText.h"

namespace {
struct Verdict {
    // Counting calls catches a checker that reports twice or not at all.
    int calls = 0;
    QString message;
    bool isRight = false;
};

Verdict check(const QString& password) {
    Verdict verdict;
    PasswordCheckTool::checkPasswordIsRight(password, [&](const QString& message, bool isRight) {
        ++verdict.calls;
        verdict.message = message;
        verdict.isRight = isRight;
    });
    return verdict;
}
}  // namespace

// The space rule comes before the emoji rule: "a " plus an emoji reports the space. A tab is not
// counted as a space, and the 6-to-12 length rule comes last. A password that passes gets an empty
// message with true.
TEST(PasswordCheckToolTest, RulesRunInOrderAndStopAtTheFirstBroken) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        QString password;
        const char* message;
        bool isRight;
    };
    const Case cases[] = {
        {"abcd efg", "密码不能包含空格", false},
        {"12345678901234567 890", "密码不能包含空格", false},
        {"a " + emoji, "密码不能包含空格", false},
        {"ab" + emoji, "密码不能包含表情符号", false},
        {"", "密码不能为空", false},
        {QString(), "密码不能为空", false},
        {"12345", "密码长度为6~12位", false},
        {"123456", "", true},
        {"abcdefghijkl", "", true},
        {"!@#$%^", "", true},
        {"密码密码密码", "", true},
        {"abc\tdef", "", true},
        {"1234567890123", "密码长度为6~12位", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        const Verdict verdict = check(c.password);
        EXPECT_EQ(verdict.calls, 1);
        EXPECT_EQ(verdict.message, QString(c.message));
        EXPECT_EQ(verdict.isRight, c.isRight);
    }
}

TEST(PasswordCheckToolTest, LengthCountsUtf16UnitsAndNoCallbackDoesNothing) {
    // Six emoji-free supplementary characters are twelve units: accepted; seven are too long.
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x80");
    EXPECT_TRUE(check(wide.repeated(6)).isRight);
    EXPECT_EQ(check(wide.repeated(7)).message, "密码长度为6~12位");
    // An empty callback must be accepted, and the test passes if the call returns.
    PasswordCheckTool::checkPasswordIsRight("123456", {});
}

TEST(PersonalModelTest, FillsFromTheProfileAnswer) {
    // authenticationState arrives as the number 3 and is kept as the text "3". walletBalance is
    // compared through the money formatter. The extra storeName key is sent to show that it leaves
    // the other fields alone.
    const auto model =
        PersonalModel::personalModelWithDic({{"usrName", "张三"},
                                             {"sex", "1"},
                                             {"birth", "1990-01-01"},
                                             {"mobile", "13800138000"},
                                             {"HeadPortrait", "http://img.example/a.png"},
                                             {"authenticationState", 3},
                                             {"walletBalance", 12.5},
                                             {"authenticationUserName", "张三"},
                                             {"codeNbr", "110101199003070011"},
                                             {"storeName", "not a field"}});
    EXPECT_EQ(model->usrName, "张三");
    EXPECT_EQ(model->sex, "1");
    EXPECT_EQ(model->birth, "1990-01-01");
    EXPECT_EQ(model->mobile, "13800138000");
    EXPECT_EQ(model->HeadPortrait, "http://img.example/a.png");
    EXPECT_EQ(model->authenticationState, "3");
    EXPECT_EQ(moneyText::twoDecimals(model->walletBalance), "12.50");
    EXPECT_EQ(model->authenticationUserName, "张三");
    EXPECT_EQ(model->codeNbr, "110101199003070011");
}

// A null, a number, an object or a missing key all give an empty but non-null identity text. A
// null usrName likewise gives an empty name.
TEST(PersonalModelTest, IdentityTextsAreEmptyUnlessSentAsText) {
    const QJsonValue odd[] = {QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(42),
                              QJsonValue(QJsonObject{})};
    for (const QJsonValue& value : odd) {
        QJsonObject dic{{"usrName", QJsonValue::Null}};
        if (!value.isUndefined()) {
            dic.insert("authenticationUserName", value);
            dic.insert("codeNbr", value);
        }
        const auto model = PersonalModel::personalModelWithDic(dic);
        EXPECT_EQ(model->authenticationUserName, "");
        EXPECT_FALSE(model->authenticationUserName.isNull());
        EXPECT_EQ(model->codeNbr, "");
        EXPECT_TRUE(model->usrName.isEmpty());
    }
}

TEST(MoneyTextTest, TwoDecimalsFromTheDecimalText) {
    struct Case {
        QJsonValue value;
        const char* shown;
    };
    // Rounding goes half up on the decimal text. The double 0.285 is stored just under 0.285 yet
    // gives 0.29, 9.995 carries over to 10.00, and -0.001 gives 0.00 with no sign. Text uses its
    // leading number ("12abc" becomes 12.00), anything else gives 0.00, and a 21-digit integer
    // part keeps all its digits.
    const Case cases[] = {
        {12.5, "12.50"},        {1234, "1234.00"},
        {"12.5", "12.50"},      {"0.285", "0.29"},
        {0.285, "0.29"},        {"12.345", "12.35"},
        {"12.344", "12.34"},    {"9.995", "10.00"},
        {"99.999", "100.00"},   {"-3.5", "-3.50"},
        {"-0.001", "0.00"},     {"007.1", "7.10"},
        {".5", "0.50"},         {"12abc", "12.00"},
        {"abc", "0.00"},        {"", "0.00"},
        {QJsonValue(), "0.00"}, {QJsonValue(QJsonValue::Null), "0.00"},
        {true, "0.00"},         {"123456789012345678901.005", "123456789012345678901.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(moneyText::twoDecimals(c.value), QString(c.shown));
    }
}
