/*
 * Checks how a Case is filled: from a market task through HomeOrderModel, then from a case entry
 * through OrderModel on top of that market case. It also checks the instance id read from a grab
 * answer and the copy that onceMore makes. Each table row lists only the fields it expects, and
 * expectFields compares every member named in kFields, so a field a row leaves out must read
 * empty. A market task alone leaves orderType 0 and a case entry sets it to 1. The case-entry rows
 * all start from one market case, so they also show which market values an entry keeps and which
 * it overwrites.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include "cases/Case.h"
#include "cases/OrderModel.h"
#include "market/HomeOrderModel.h"

namespace {
// Every text field of the case by name, so that a row of a table names only what it expects
// and every other field must be empty.
const std::pair<const char*, QString Case::*> kFields[] = {
    {"totlecount", &Case::totlecount},
    {"count", &Case::count},
    {"limit", &Case::limit},
    {"cpid", &Case::cpid},
    {"havegrid", &Case::havegrid},
    {"pid", &Case::pid},
    {"inside", &Case::inside},
    {"pcompid", &Case::pcompid},
    {"isStop", &Case::isStop},
    {"pname", &Case::pname},
    {"skuname", &Case::skuname},
    {"commdesc", &Case::commdesc},
    {"endtime", &Case::endtime},
    {"starttime", &Case::starttime},
    {"cities", &Case::cities},
    {"arealist", &Case::arealist},
    {"compname", &Case::compname},
    {"unit", &Case::unit},
    {"headportrait", &Case::headportrait},
    {"deadLine", &Case::deadLine},
    {"orderID", &Case::orderID},
    {"nid", &Case::nid},
};

using Fields = QMap<QString, QString>;

// Reads each member through its pointer-to-member. QMap::value returns an empty QString for a name
// the map lacks, which is how every unlisted field gets checked for emptiness. The streamed name
// tells which field failed, and orderType is checked on its own because it is a qint32 outside
// kFields.
void expectFields(const Case& value, const Fields& expected, qint32 orderType) {
    for (const auto& [name, field] : kFields)
        EXPECT_EQ(value.*field, expected.value(QString::fromLatin1(name))) << name;
    EXPECT_EQ(value.orderType, orderType);
}

// Parses the task into a home order model and lets it fill a default-constructed Case, the one
// path every market row here takes.
Case ofMarketTask(const QJsonObject& task) {
    Case value;
    HomeOrderModel::homeOrderModelWithDictionary(task).fillOrderHeaderModel(value);
    return value;
}

// The numbers a market task came without all read "(null)": a text that equals no code.
const Fields kNoNumbers{{"totlecount", "(null)"}, {"count", "(null)"},    {"limit", "(null)"},
                        {"cpid", "(null)"},       {"havegrid", "(null)"}, {"pid", "(null)"},
                        {"inside", "(null)"},     {"pcompid", "(null)"},  {"isStop", "(null)"}};

// Takes base by value and lets each key of more replace or add, so the later map wins:
// with(kNoNumbers, {{"count", "0"}}) keeps the other eight "(null)" numbers and sets count to "0".
Fields with(Fields base, const Fields& more) {
    for (auto it = more.begin(); it != more.end(); ++it) base.insert(it.key(), it.value());
    return base;
}
}  // namespace

TEST(CaseTest, AMarketTaskGivesItsNumbersAsTextAndLeavesTheCaseFieldsEmpty) {
    struct Row {
        const char* name;
        QJsonObject task;
        Fields expected;
    };
    // Besides the whole task, the rows pin the edge cases. Null values read like missing ones, and
    // a 0 reads "0" rather than "(null)". A number sent as text keeps its leading digits ("12件"
    // reads "12"). A mistyped number (an array for limit) reads "0", while a mistyped text (an
    // object for unit) stays empty.
    const Row rows[] = {
        {"a whole task",
         {{"pid", 7},
          {"cpid", 70},
          {"pcompid", 700},
          {"count", 12},
          {"totlecount", 200},
          {"limit", 3},
          {"havegrid", 1},
          {"inside", 1},
          {"isStop", 0},
          {"pname", "扫码"},
          {"skuname", "地推"},
          {"commdesc", "5.00"},
          {"unit", "单"},
          {"starttime", "2017-03-01"},
          {"endtime", "2017-04-30"},
          {"cities", "110100"},
          {"arealist", "0"},
          {"compname", "星火"},
          {"headportrait", "http://i/l.png"}},
         {{"pid", "7"},
          {"cpid", "70"},
          {"pcompid", "700"},
          {"count", "12"},
          {"totlecount", "200"},
          {"limit", "3"},
          {"havegrid", "1"},
          {"inside", "1"},
          {"isStop", "0"},
          {"pname", "扫码"},
          {"skuname", "地推"},
          {"commdesc", "5.00"},
          {"unit", "单"},
          {"starttime", "2017-03-01"},
          {"endtime", "2017-04-30"},
          {"cities", "110100"},
          {"arealist", "0"},
          {"compname", "星火"},
          {"headportrait", "http://i/l.png"}}},
        {"an empty task", {}, kNoNumbers},
        {"null numbers and texts",
         {{"count", QJsonValue::Null}, {"pid", QJsonValue::Null}, {"pname", QJsonValue::Null}},
         kNoNumbers},
        {"sold out, not missing", {{"count", 0}}, with(kNoNumbers, {{"count", "0"}})},
        {"numbers sent as text",
         {{"pid", "31"}, {"count", "12件"}},
         with(kNoNumbers, {{"pid", "31"}, {"count", "12"}})},
        {"a mistyped number and text",
         {{"limit", QJsonArray{1}}, {"unit", QJsonObject{}}},
         with(kNoNumbers, {{"limit", "0"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A market task alone leaves orderType 0.
        expectFields(ofMarketTask(row.task), row.expected, 0);
    }
}

TEST(CaseTest, ACaseEntryGivesTheCaseFieldsAndKeepsWhatOnlyTheMarketTaskHad) {
    // Built once and copied for each row below, so no row can change another's starting point.
    const Case market = ofMarketTask({{"pid", 7},
                                      {"cpid", 70},
                                      {"count", 12},
                                      {"totlecount", 200},
                                      {"limit", 3},
                                      {"skuname", "地推"},
                                      {"starttime", "2017-03-01"},
                                      {"endtime", "2017-04-30"},
                                      {"cities", "110100"},
                                      {"pname", "扫码"}});
    // The market values no case-entry key touches. pid, cpid and pname are absent because even an
    // empty entry replaces them: pid reads "(null)" and pname empty.
    const Fields fromMarket{
        {"count", "12"},     {"totlecount", "200"},       {"limit", "3"},
        {"skuname", "地推"}, {"starttime", "2017-03-01"}, {"endtime", "2017-04-30"},
        {"cities", "110100"}};
    // The number keys a case entry lacks read "(null)"; its missing texts stay empty.
    const Fields noNumbers{{"pid", "(null)"},      {"cpid", "(null)"},   {"pcompid", "(null)"},
                           {"havegrid", "(null)"}, {"inside", "(null)"}, {"isStop", "(null)"},
                           {"nid", "(null)"}};
    struct Row {
        const char* name;
        QJsonObject entry;
        Fields expected;
    };
    // The entry spells its keys differently from the case: cpId gives cpid, busiName pname,
    // commDes commdesc, compLogo headportrait, compID pcompid, HaveGrid havegrid, areaList
    // arealist, instanceId orderID and NId nid.
    const Row rows[] = {
        {"a whole entry",
         {{"pid", 31},
          {"cpId", 4},
          {"busiName", "扫码推广"},
          {"unit", "单"},
          {"commDes", "5元"},
          {"compLogo", "http://i/l.png"},
          {"compName", "星火"},
          {"compID", 12},
          {"HaveGrid", 0},
          {"inside", 1},
          {"areaList", "0"},
          {"isStop", 0},
          {"deadLine", "2026/05/02 10:00:00"},
          {"instanceId", "inst-1"},
          {"NId", 2}},
         with(fromMarket, {{"pid", "31"},
                           {"cpid", "4"},
                           {"pname", "扫码推广"},
                           {"unit", "单"},
                           {"commdesc", "5元"},
                           {"headportrait", "http://i/l.png"},
                           {"compname", "星火"},
                           {"pcompid", "12"},
                           {"havegrid", "0"},
                           {"inside", "1"},
                           {"arealist", "0"},
                           {"isStop", "0"},
                           {"deadLine", "2026/05/02 10:00:00"},
                           {"orderID", "inst-1"},
                           {"nid", "2"}})},
        {"an empty entry", {}, with(fromMarket, noNumbers)},
        {"null values",
         {{"NId", QJsonValue::Null},
          {"busiName", QJsonValue::Null},
          {"deadLine", QJsonValue::Null}},
         // A null number key reads "<null>", equally no code.
         with(fromMarket, with(noNumbers, {{"nid", "<null>"}}))},
        {"a numeric instance id",
         {{"instanceId", 90001}},
         with(fromMarket, with(noNumbers, {{"orderID", "90001"}}))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy of the market case for each row; the entry fills it on top and leaves
        // orderType 1.
        Case value = market;
        OrderModel::orderModelWithDictionary(row.entry).fillOrderHeaderModel(value);
        expectFields(value, row.expected, 1);
    }
}

// Only a string or a number names the case: the number 90001 reads "90001". An empty string, null,
// true, an object and a missing key all give an empty text.
TEST(CaseTest, AGrabAnswerNamesTheNewCaseOnlyByATextOrANumber) {
    const std::pair<QJsonObject, QString> rows[] = {
        {{{"code", 0}, {"instanceId", "inst-9"}}, "inst-9"},
        {{{"code", 0}, {"instanceId", 90001}}, "90001"},
        {{{"code", 0}, {"instanceId", ""}}, ""},
        {{{"code", 0}, {"instanceId", QJsonValue::Null}}, ""},
        {{{"code", 0}, {"instanceId", true}}, ""},
        {{{"code", 0}, {"instanceId", QJsonObject{{"id", 1}}}}, ""},
        {{{"code", 0}}, ""},
    };
    for (const auto& [answer, id] : rows)
        EXPECT_EQ(Case::grabbedInstanceId(answer), id) << id.toStdString();
}

// A finished case with orderID "inst-1" and nid "5" is asked for another round; the copy takes the
// new id and nid "2", whatever nid it came from.
TEST(CaseTest, OnceMoreIsANewCaseOfTheSameTaskInProgress) {
    Case done = ofMarketTask({{"pid", 7}, {"cpid", 70}, {"pcompid", 700}, {"pname", "扫码"}});
    done.orderID = "inst-1";
    done.nid = "5";
    done.orderType = 1;
    const Case next = done.onceMore("inst-2");
    EXPECT_EQ(next.orderID, "inst-2");
    EXPECT_EQ(next.nid, "2");
    // The expected case is the old one with only those two fields replaced, so the loop below
    // proves every other field of kFields is carried over unchanged.
    Case expected = done;
    expected.orderID = next.orderID;
    expected.nid = next.nid;
    for (const auto& [name, field] : kFields) EXPECT_EQ(next.*field, expected.*field) << name;
    EXPECT_EQ(next.orderType, 1);
}
