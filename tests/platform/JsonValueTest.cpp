/*
 * Table-driven checks of JsonValue's three readers. They cover how `describe` prints each JSON
 * kind, and how `integerValue` and `doubleValue` take the leading number from text and convert
 * other kinds.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <limits>

#include "platform/JsonValue.h"

TEST(JsonValueTest, DescribeGivesTheTextOfAFormat) {
    const QJsonObject object{{"zero", 0},
                             {"half", 1.5},
                             {"yes", true},
                             {"no", false},
                             {"none", QJsonValue::Null},
                             {"text", "abc"},
                             {"big", 1e15},
                             {"negative", -42},
                             {"list", QJsonArray{1, "a"}}};
    // Booleans print as 1 and 0; null prints "<null>" while an absent key (an undefined value)
    // prints "(null)"; 1e15 prints in full digits, not in exponent form.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"zero", "0"},         {"half", "1.5"},
        {"yes", "1"},          {"no", "0"},
        {"none", "<null>"},    {"text", "abc"},
        {"missing", "(null)"}, {"big", "1000000000000000"},
        {"negative", "-42"},   {"list", "[1,\"a\"]"}};
    for (const auto& [key, text] : cases)
        EXPECT_EQ(JsonValue::describe(object.value(key)), text) << key;
}

TEST(JsonValueTest, IntegerValueReadsTheLeadingInteger) {
    // Leading spaces are skipped and reading stops at the first non-digit; doubles are cut toward
    // zero (−1.9 gives −1); arrays give 0; a value too large for qint64 gives its maximum.
    const std::vector<std::pair<QJsonValue, qint64>> cases = {
        {"12abc", 12},
        {"abc", 0},
        {" 7", 7},
        {"-3x", -3},
        {"", 0},
        {1.9, 1},
        {-1.9, -1},
        {true, 1},
        {false, 0},
        {QJsonValue::Null, 0},
        {QJsonArray{5}, 0},
        {"99999999999999999999", std::numeric_limits<qint64>::max()}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(JsonValue::integerValue(value), expected)
            << JsonValue::describe(value).toStdString();
}

TEST(JsonValueTest, DoubleValueReadsTheLeadingNumber) {
    // "3e" reads as 3, because an exponent marker with no digits is left unread; ".5" needs no
    // leading zero.
    const std::vector<std::pair<QJsonValue, double>> cases = {
        {"1.5kg", 1.5}, {"abc", 0},   {"-2e3", -2000}, {"3e", 3},
        {".5", 0.5},    {2.25, 2.25}, {true, 1},       {QJsonValue::Null, 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_DOUBLE_EQ(JsonValue::doubleValue(value), expected)
            << JsonValue::describe(value).toStdString();
}
